// SPDX-License-Identifier: Apache-2.0
// Starts a program under the X server of $DISPLAY and measures, from outside,
// how long it takes until its first top-level window is mapped, and the peak
// memory (resident set) of the process until then. The program is then ended
// with SIGKILL, so that nothing it does after showing its window counts.
//
// Usage: bench_mapped RUNS PROGRAM [ARGUMENT...] [-- PROGRAM [ARGUMENT...] ...]
// With several programs the runs alternate (one of each in turn, RUNS times),
// so that a slower moment of the machine falls on all of them alike. Prints
// each program's median time in milliseconds and median peak memory in MiB.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Measurement
{
    double milliseconds = 0;
    double mebibytes = 0;
    bool mapped = false;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One run: start, wait for a MapNotify of a child of the root window, kill.
Measurement measure(xcb_connection_t *connection, xcb_window_t root, char *const *argv)
{
    Measurement result;
    // Events of windows created on the root from now on.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    while (xcb_generic_event_t *stale = xcb_poll_for_event(connection))
        std::free(stale);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const uint8_t type = event->response_type & ~0x80;
        std::free(event);
        if (type == XCB_MAP_NOTIFY) {
            result.mapped = true;
            break;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    kill(child, SIGKILL);
    int status = 0;
    rusage usage = {};
    wait4(child, &status, 0, &usage);
    result.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    result.mebibytes = double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
    const uint32_t none = 0;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &none);
    xcb_flush(connection);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_mapped RUNS PROGRAM [ARGUMENT...] [-- PROGRAM ...]\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<std::vector<char *>> programs(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
            continue;
        }
        programs.back().push_back(argv[i]);
    }
    for (auto &program : programs)
        program.push_back(nullptr);

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_mapped: no X server at $DISPLAY\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    std::vector<std::vector<double>> times(programs.size()), memory(programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p)
        measure(connection, root, programs[p].data());   // warms the caches, not counted
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const Measurement m = measure(connection, root, programs[p].data());
            if (!m.mapped) {
                std::fprintf(stderr, "bench_mapped: %s mapped no window\n", programs[p][0]);
                return 1;
            }
            times[p].push_back(m.milliseconds);
            memory[p].push_back(m.mebibytes);
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%-28s first window mapped after %7.1f ms (median of %d), peak memory %6.1f MiB\n",
                    programs[p][0], median(times[p]), runs, median(memory[p]));
    }
    xcb_disconnect(connection);
    return 0;
}
