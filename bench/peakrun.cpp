// SPDX-FileCopyrightText: 2026 The Trenivo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// peakrun PROGRAM ARGS...: runs the program with its output thrown away and
// prints "seconds=S peak_kib=N" (from its start to its end, and its peak
// resident memory) when it succeeded. A small process of its own, so that
// neither includes what copying a large parent costs: the peak the kernel
// reports would otherwise be the parent's, whose memory the child shared
// until exec.

#include <cstdio>

#include <fcntl.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return 1;
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double seconds =
            double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    std::printf("seconds=%.6f peak_kib=%ld\n", seconds, usage.ru_maxrss);
    return 0;
}
