/* Starts a program and reports how long it took until its first top-level window with the given
 * title was mapped, and the program's peak memory at that moment; then ends the program (its own
 * process group).
 *
 *   halvex-window-watch TITLE PROGRAM [ARGUMENTS...]   prints "<seconds> <peak KiB>"
 */
#define _GNU_SOURCE
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return atom;
}

static int HasTitle(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, const char* title)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), NULL);
    int match = 0;
    if (r) {
        const int len = xcb_get_property_value_length(r);
        match = len == (int)strlen(title) && memcmp(xcb_get_property_value(r), title, (size_t)len) == 0;
        free(r);
    }
    return match;
}

static long PeakKiB(pid_t pid)
{
    char path[64], line[256];
    long kib = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kib) == 1)
            break;
    fclose(f);
    return kib;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s TITLE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    int screenNumber = 0;
    /* A server that xvfb-run has only just started may not take connections yet. */
    xcb_connection_t* c = xcb_connect(NULL, &screenNumber);
    for (int tries = 0; xcb_connection_has_error(c) && tries < 50; ++tries) {
        xcb_disconnect(c);
        usleep(100000);
        c = xcb_connect(NULL, &screenNumber);
    }
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));   /* the selection is in force */

    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    setpgid(pid, pid);
    struct pollfd p = {xcb_get_file_descriptor(c), POLLIN, 0};
    int found = 0, status = 0;
    double elapsed = 0;
    long peak = -1;
    while (!found && Now() - start < 60) {
        xcb_generic_event_t* e;
        while (!found && (e = xcb_poll_for_event(c))) {
            if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_window_t w = ((xcb_map_notify_event_t*)e)->window;
                if (HasTitle(c, w, netName, title) || HasTitle(c, w, XCB_ATOM_WM_NAME, title)) {
                    elapsed = Now() - start;
                    peak = PeakKiB(pid);
                    found = 1;
                }
            }
            free(e);
        }
        if (found || waitpid(pid, &status, WNOHANG) == pid)
            break;
        poll(&p, 1, 5);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    if (!found) {
        fprintf(stderr, "no window \"%s\" appeared\n", title);
        return 1;
    }
    printf("%.4f %ld\n", elapsed, peak);
    return 0;
}
