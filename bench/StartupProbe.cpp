// Starts a program on the current X display and reports how long it takes until its window is mapped and its event
// loop is idle, then its peak memory once start-up has settled, and ends it.
//
//   startup_probe TITLE SETTLE_MS PROGRAM [ARGUMENT...]
//
// Prints one line: mapped_ms=... idle_ms=... peak_kb=... cpu_ms=... wait_ms=...
// (cpu_ms is the processor time of all its threads until it is ended, wait_ms the time they waited for a processor.)
//
// The probe watches the root window for the map instead of polling for it, so the timing has no polling step and
// takes no processor time from the program. "Idle" is when the program has answered two _NET_WM_PING messages sent
// after the map: its main thread answers only from the event loop, after the events queued before the ping, so by
// the second answer the map's expose has been handled and the loop has come round with nothing left to do.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kPings = 2;
constexpr auto kTimeout = 30s;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t atom)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
        &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

long statusKb(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// Processor time, and time spent waiting for a processor, summed over the program's threads, in milliseconds. The
// scheduler counts both in nanoseconds; the waiting tells how much a busy machine stretched the wall times.
struct SchedTimes
{
    double cpuMs = -1;
    double waitMs = -1;
};

SchedTimes schedTimes(pid_t pid)
{
    SchedTimes times;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double running = 0;
        double waiting = 0;
        if (!(stat >> running >> waiting))
            continue;
        times.cpuMs = std::max(times.cpuMs, 0.0) + running / 1e6;
        times.waitMs = std::max(times.waitMs, 0.0) + waiting / 1e6;
    }
    return times;
}

double msSince(Clock::time_point start, Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t - start).count();
}

void sendPing(xcb_connection_t *c, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t ping, std::uint32_t serial)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = ping;
    event.data.data32[1] = serial; // the time stamp field; the client hands it back unchanged
    event.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TITLE SETTLE_MS PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const auto settle = std::chrono::milliseconds(std::atoi(argv[2]));

    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_probe: cannot open the X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    // Structure notify on the root is where clients send their ping answers.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (const Reply<xcb_generic_error_t> error(
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)), &std::free);
        error) {
        std::fprintf(stderr, "startup_probe: cannot watch the root window\n");
        return 2;
    }
    const xcb_atom_t protocols = internAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = internAtom(c, "_NET_WM_PING");
    const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME");

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_probe: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    xcb_window_t window = XCB_WINDOW_NONE;
    Clock::time_point mapped;
    Clock::time_point idle;
    int answers = 0;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (answers < kPings) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const Clock::time_point now = Clock::now();
            const std::uint8_t type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
                const xcb_window_t candidate = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                if (property(c, candidate, netWmName) == title || property(c, candidate, XCB_ATOM_WM_NAME) == title) {
                    window = candidate;
                    mapped = now;
                    sendPing(c, window, protocols, ping, 1);
                }
            } else if (type == XCB_CLIENT_MESSAGE && window != XCB_WINDOW_NONE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (message->type == protocols && message->data.data32[0] == ping &&
                    message->data.data32[2] == window && message->data.data32[1] == std::uint32_t(answers + 1)) {
                    idle = now;
                    if (++answers < kPings)
                        sendPing(c, window, protocols, ping, std::uint32_t(answers + 1));
                }
            }
            std::free(event);
        }
        if (answers >= kPings)
            break;
        int status = 0;
        if (xcb_connection_has_error(c) || waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: %s ended before its window \"%s\" showed\n", argv[3], title.c_str());
            return 1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start + kTimeout - Clock::now());
        if (left <= 0ms) {
            std::fprintf(stderr, "startup_probe: no window \"%s\" within %lld s\n", title.c_str(),
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kTimeout).count()));
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        poll(&fd, 1, int(std::min<long long>(left.count(), 100)));
    }

    // Anything start-up still allocates lazily (fonts, glyph caches, the first paint) lands within the settle time.
    std::this_thread::sleep_for(settle);
    const long peakKb = statusKb(pid, "VmHWM");
    const SchedTimes sched = schedTimes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);

    std::printf("mapped_ms=%.1f idle_ms=%.1f peak_kb=%ld cpu_ms=%.1f wait_ms=%.1f\n", msSince(start, mapped),
                msSince(start, idle), peakKb, sched.cpuMs, sched.waitMs);
    return peakKb < 0 ? 1 : 0;
}
