#pragma once
// A backend that stands in front of another keeps the program's key buffer itself and lends it to
// the backend behind for each call, so that what that backend puts there (a fed key, a live one)
// is the program's; it is taken back even when the call throws (the end of a session).

#include <cstdint>
#include <deque>
#include <utility>

#include "kit/backends/backend.h"

namespace kit::session {

template <class Fn>
void OnKeyBuffer(std::deque<uint8_t>& keys, Backend& behind, Fn&& call) {
  keys.swap(behind.Keys());
  struct SwapBack {
    std::deque<uint8_t>& a;
    std::deque<uint8_t>& b;
    ~SwapBack() { a.swap(b); }
  } back{keys, behind.Keys()};
  std::forward<Fn>(call)();
}

}  // namespace kit::session
