// frame_grab [--settle MS] [--timeout MS] [--tolerance PIXELS] [--hold] [--dump DIR] -- PROGRAM ARGS...
// Starts PROGRAM on $DISPLAY and grabs the whole screen as fast as the X server answers, keeping
// every frame that differs from the one kept before it by more than the tolerance (so a blinking
// caret is not a new frame). Once no such change has come for the settle time, it prints one JSON
// line: the program's pid, when the first frame differing from the screen before the start came
// (first paint) and when the first frame matching the settled one came, in ms after the start.
// With --hold it then waits for its standard input to close; at the end it stops the program's
// process group. --dump writes the kept frames to DIR as PPM images named by their time.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Frame {
  double ms;
  std::vector<std::uint32_t> pixels;
};

struct Options {
  double settle_ms = 2500;
  double timeout_ms = 30000;
  std::size_t tolerance = 100;  // differing pixels still counted as the same frame
  bool hold = false;
  std::string dump;
  std::vector<char*> command;
};

std::size_t differing(const std::vector<std::uint32_t>& a, const std::uint32_t* b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xffffff) != (b[i] & 0xffffff);
  return n;
}

int usage() {
  std::fprintf(stderr, "usage: frame_grab [--settle MS] [--timeout MS] [--tolerance PIXELS] [--hold] [--dump DIR] -- PROGRAM ARGS...\n");
  return 2;
}

class Grabber {
 public:
  explicit Grabber(Display* display) : display_(display) {
    const int screen = DefaultScreen(display);
    width_ = DisplayWidth(display, screen);
    height_ = DisplayHeight(display, screen);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                             nullptr, &shm_, width_, height_);
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height_, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display, &shm_);
    XSync(display, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  }
  ~Grabber() {
    XShmDetach(display_, &shm_);
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
  }
  // The screen now, as 32-bit pixels (the 24-bit depth Xvfb is started with).
  const std::uint32_t* grab() {
    XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes);
    return reinterpret_cast<const std::uint32_t*>(image_->data);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t pixels() const { return static_cast<std::size_t>(width_) * height_; }

 private:
  Display* display_;
  int width_ = 0, height_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

void write_ppm(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fprintf(out, "P6\n%d %d\n255\n", width, height);
  for (const std::uint32_t p : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, out);
  }
  std::fclose(out);
}

void stop_group(pid_t pid) {
  kill(-pid, SIGTERM);
  for (int i = 0; i < 60; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--hold") {
      opt.hold = true;
    } else if (arg == "--dump" && i + 1 < argc) {
      opt.dump = argv[++i];
    } else if ((arg == "--settle" || arg == "--timeout" || arg == "--tolerance") && i + 1 < argc) {
      const double value = std::atof(argv[++i]);
      if (arg == "--settle") opt.settle_ms = value;
      if (arg == "--timeout") opt.timeout_ms = value;
      if (arg == "--tolerance") opt.tolerance = static_cast<std::size_t>(value);
    } else {
      return usage();
    }
  }
  for (; i < argc; ++i) opt.command.push_back(argv[i]);
  if (opt.command.empty()) return usage();
  opt.command.push_back(nullptr);

  Display* display = XOpenDisplay(nullptr);
  if (!display || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "frame_grab: cannot open the display with MIT-SHM\n");
    return 1;
  }
  Grabber grabber(display);
  const std::uint32_t* now = grabber.grab();
  const std::vector<std::uint32_t> before(now, now + grabber.pixels());

  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execvp(opt.command[0], opt.command.data());
    std::perror("frame_grab: exec");
    _exit(127);
  }
  setpgid(pid, pid);
  const auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };

  std::vector<Frame> kept;  // the first one differing from `before`, then each real change
  double last_change = 0;
  bool exited = false;
  for (;;) {
    const double t = elapsed();
    now = grabber.grab();
    const std::vector<std::uint32_t>& reference = kept.empty() ? before : kept.back().pixels;
    if (std::memcmp(reference.data(), now, grabber.pixels() * 4) != 0 &&
        differing(reference, now) > (kept.empty() ? 0 : opt.tolerance)) {
      kept.push_back({t, std::vector<std::uint32_t>(now, now + grabber.pixels())});
      last_change = t;
    }
    if (!kept.empty() && t - last_change >= opt.settle_ms) break;
    if (t >= opt.timeout_ms) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      exited = true;
      break;
    }
    // A frame every few milliseconds is resolution enough and leaves the machine to the program.
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  if (exited || kept.empty()) {
    std::fprintf(stderr, "frame_grab: %s\n", exited ? "the program ended before its window settled" : "nothing was painted");
    if (!exited) stop_group(pid);
    return 1;
  }
  const Frame& settled = kept.back();
  double matched = settled.ms;
  for (const Frame& f : kept)
    if (differing(f.pixels, settled.pixels.data()) <= opt.tolerance) {
      matched = f.ms;
      break;
    }
  std::string times;
  for (const Frame& f : kept) times += (times.empty() ? "" : ",") + std::to_string(static_cast<long>(f.ms));
  std::printf("{\"pid\":%d,\"firstPaintMs\":%.1f,\"settledMs\":%.1f,\"frames\":%zu,\"frameMs\":[%s],\"timedOut\":%s}\n",
              pid, kept.front().ms, matched, kept.size(), times.c_str(), elapsed() >= opt.timeout_ms ? "true" : "false");
  std::fflush(stdout);
  if (!opt.dump.empty())
    for (const Frame& f : kept)
      write_ppm(opt.dump + "/" + std::to_string(static_cast<long>(f.ms)) + ".ppm", f.pixels, grabber.width(),
                grabber.height());
  if (opt.hold) {
    char buffer[256];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
  }
  stop_group(pid);
  return 0;  // the display closes with the process, after the grabber's segment is detached
}
