/*
 * Runs an Xvfb server and the window programs as child processes, and drives the screen through an
 * Xlib connection of the test's own. The server reports its display number through a pipe; that
 * number becomes the screen's name, which RunningProgram puts into its child's DISPLAY. Input
 * calls only flush their requests and do not wait for a program to react, so callers must poll the
 * pixels, title or geometry for the effect. Each child is reaped by the object that spawned it.
 * Declare the screen before its programs, so that they end while the server is still up.
 */
#include "tests/window/virtual_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <sys/wait.h>

// Xlib last: its macros (None, Bool, Status) would clash with everything after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace window_test {

namespace {

Display* X(void* d) { return static_cast<Display*>(d); }

// Reads the display number Xvfb writes once it is ready.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    // Polling in slices of 100 ms lets the loop notice the deadline even when nothing is ever
    // written.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    // End of file lands here when the server exits early: the partial number is dropped and the
    // caller gets an empty string.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

}  // namespace

std::unique_ptr<VirtualScreen> VirtualScreen::Start(int width, int height, std::string& reason) {
  int fds[2];
  if (pipe(fds) != 0) {
    reason = "no pipe";
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -displayfd: Xvfb picks a free display number itself, so that runs side by side never meet.
  std::string fd = std::to_string(fds[1]);
  // Width 640 and height 480 give "640x480x24": 24 bits of depth, the 0xRRGGBB that Grab returns.
  std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string args[] = {"Xvfb", "-displayfd", fd, "-screen", "0", size, "-nolisten", "tcp"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto screen = std::unique_ptr<VirtualScreen>(new VirtualScreen());
  const int failed = posix_spawnp(&screen->server_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child now holds its own copy of the write end. With ours left open, the death of the
  // server would not show as end of file, and the read would last its full 15 seconds.
  close(fds[1]);
  if (failed != 0) {
    close(fds[0]);
    // After a failed spawn the pid is not to be relied on; -1 keeps the destructor from signalling
    // some other process.
    screen->server_ = -1;
    reason = "Xvfb is not installed (./scripts/setup installs it)";
    return nullptr;
  }
  // From here on, returning nullptr destroys screen, which also stops and reaps the server.
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    reason = "Xvfb did not start";
    return nullptr;
  }
  screen->name_ = ":" + number;
  screen->display_ = XOpenDisplay(screen->name_.c_str());
  if (screen->display_ == nullptr) {
    reason = "cannot reach Xvfb on " + screen->name_;
    return nullptr;
  }
  return screen;
}

VirtualScreen::~VirtualScreen() {
  // Disconnect before ending the server: Xlib's default handler for a lost connection exits the
  // whole test process.
  if (display_ != nullptr) XCloseDisplay(X(display_));
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

std::vector<uint32_t> VirtualScreen::Grab(int x, int y, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  Display* d = X(display_);
  XImage* image =
      XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      out[static_cast<size_t>(row * w + col)] = static_cast<uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFFu;
    }
  }
  XDestroyImage(image);
  return out;
}

void VirtualScreen::KeyDown(const char* keysym, bool down) {
  Display* d = X(display_);
  const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym));
  XTestFakeKeyEvent(d, code, down ? True : False, 0);
  // Xlib buffers requests; without the flush the event could stay in this process while the test
  // waits for its effect.
  XFlush(d);
}

void VirtualScreen::Key(const char* keysym) {
  KeyDown(keysym, true);
  KeyDown(keysym, false);
}

std::pair<int, int> VirtualScreen::PointerPosition() {
  Display* d = X(display_);
  Window root = 0, child = 0;
  int x = -1, y = -1, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
  return {x, y};
}

void VirtualScreen::MovePointer(int x, int y) {
  Display* d = X(display_);
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XFlush(d);
}

void VirtualScreen::Click(int x, int y) {
  Display* d = X(display_);
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  XTestFakeButtonEvent(d, 1, False, 0);
  // One flush after all three events sends the move, press and release together.
  XFlush(d);
}

unsigned long VirtualScreen::TopWindow() {
  Display* d = X(display_);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window top = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count; ++i) {  // bottom to top
      XWindowAttributes a;
      // The last viewable child wins, which is the topmost one, as the list runs upwards.
      if (XGetWindowAttributes(d, children[i], &a) != 0 && a.map_state == IsViewable) top = children[i];
    }
    if (children != nullptr) XFree(children);
  }
  return top;
}

std::string VirtualScreen::WindowTitle() {
  Display* d = X(display_);
  const Window w = TopWindow();
  if (w == 0) return {};
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length 1024 counts 32-bit units, so at most 4096 bytes of title are read; items counts
  // bytes for this 8-bit property.
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &left, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<const char*>(data), items);
  }
  if (data != nullptr) XFree(data);
  return title;
}

Geometry VirtualScreen::WindowGeometry() {
  Display* d = X(display_);
  const Window w = TopWindow();
  XWindowAttributes a;
  if (w == 0 || XGetWindowAttributes(d, w, &a) == 0) return {};
  return {a.x, a.y, a.width, a.height};
}

void VirtualScreen::ResizeWindow(int w, int h) {
  Display* d = X(display_);
  const Window top = TopWindow();
  if (top == 0) return;
  XResizeWindow(d, top, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFlush(d);
}

RunningProgram::RunningProgram(const std::string& path, const std::string& display,
                               const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    // Dropped so that the program cannot reach the tester's own desktop or pick up their SDL
    // settings, and so that the values added below do not appear twice.
    if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("SDL_") ||
        v.starts_with("LSAN_OPTIONS=")) {
      continue;
    }
    env.emplace_back(v);
  }
  env.push_back("DISPLAY=" + display);
  env.emplace_back("SDL_AUDIODRIVER=dummy");  // no sound device to wait for
#ifdef LSAN_SUPPRESSIONS
  env.emplace_back("LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS);
#endif
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  // Pointers are taken only once env is complete, since a growing vector may move its strings.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all{path};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
}

int RunningProgram::Stop() {
  // The guard matters beyond the return value: kill with -1 would signal every process the user
  // may signal.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  // 500 checks 10 ms apart give the program about 5 seconds to quit before SIGKILL.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Once reaped, the pid may be reused by the system, so it is forgotten at once.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return -1;
}

void RunningProgram::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

int RunningProgram::WaitForExit(int ms) {
  if (pid_ <= 0) return -1;
  int status = 0;
  // Time is counted in sleeps, not by the clock; even ms = 0 checks once.
  for (int waited = 0; waited <= ms; waited += 10) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // pid_ is kept, so Stop or Kill can still end the program.
  return -2;
}

RunningProgram::~RunningProgram() { Stop(); }

}  // namespace window_test
