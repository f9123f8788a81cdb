#pragma once
// Who made a saved session, for a teacher's list: the name its second line gives
// ("# pupil Иванов Петя, 7Б"), else the file's folder when the file keeps the name it was saved
// under (hanoi-20250131-142530.replay: a pupil's own folder says who), else the file's name.

#include <string>
#include <string_view>

namespace kit::session {

// path as given; text the file's text (empty when it could not be read). Printable, at most a line.
std::string PupilOf(std::string_view path, std::string_view text);

}  // namespace kit::session
