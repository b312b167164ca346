// Many headless runs at once (--runs FILE --jobs N): the content checks play every level of a mode in
// parallel processes of this program, one run per line of FILE.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runner.h"

namespace oto {

namespace {

// Runs a batch by starting this same executable once for each line of the runs file that holds
// options. runBatch parses the lines into Run records, then alternates between filling free job
// slots through start and waiting for a child to end, whose output report prints. The pid map
// leads from a finished child back to its record by index, and the list of records no longer grows
// once children start. Reports appear in order of finishing, not of lines.
struct Run {
    int line = 0;
    std::vector<std::string> args;
    std::string outputFile;
    int status = -1;
};

// readlink writes no terminating zero, so the string is built from the returned length; an empty
// result means failure and makes runBatch return 2.
std::string selfExecutable() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Starts one run with its output (stdout and stderr) going to a file of its own; the child's pid,
// or -1.
pid_t start(const std::string& program, Run& run) {
    char tmpl[] = "/tmp/otopark-run-XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0)
        return -1;
    run.outputFile = tmpl;
    // These pointers refer into `program` and `run.args`, so neither may change before execv,
    // which also needs the closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::string& a : run.args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
        execv(program.c_str(), argv.data());
        // Reached only when execv failed. The message lands in the run's own file, and _exit skips
        // the exit handlers inherited from the parent.
        std::fprintf(stderr, "otopark: cannot start %s\n", program.c_str());
        _exit(127);
    }
    close(fd);
    return pid;
}

void report(const Run& run) {
    std::string command;
    for (const std::string& a : run.args)
        command += " " + a;
    std::printf("== run of line %d:%s: %s\n", run.line, command.c_str(),
                run.status == 0 ? "ok" : ("exit " + std::to_string(run.status)).c_str());
    std::ifstream in(run.outputFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::fputs(ss.str().c_str(), stdout);
    std::fflush(stdout);
    std::remove(run.outputFile.c_str());
}

}  // namespace

int runBatch(const RunnerOptions& o) {
    std::ifstream in(o.runsFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "otopark: cannot read the runs file %s\n", o.runsFile.c_str());
        return 2;
    }
    std::vector<Run> runs;
    std::string text;
    // Blank and comment lines still advance `line`, so reported numbers match the file.
    for (int line = 1; std::getline(in, text); ++line) {
        if (size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        Run run;
        run.line = line;
        for (std::string w; words >> w;)
            run.args.push_back(w);
        if (!run.args.empty())
            runs.push_back(std::move(run));
    }
    const std::string program = selfExecutable();
    if (program.empty()) {
        std::fprintf(stderr, "otopark: cannot find this program to start the runs\n");
        return 2;
    }
    int jobs = o.jobs.value_or(0);
    // hardware_concurrency may return 0 when the count is unknown; with no job slot the loop below
    // would never start a run.
    if (jobs <= 0)
        jobs = int(std::max(1u, std::thread::hardware_concurrency()));

    std::map<pid_t, size_t> running;
    size_t next = 0, failed = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && int(running.size()) < jobs) {
            const pid_t pid = start(program, runs[next]);
            if (pid < 0) {
                runs[next].status = 127;
                report(runs[next]);
                ++failed;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        // Nothing runs here only when the last starts failed, so there is no child to wait for.
        if (running.empty())
            continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0)
            break;
        auto it = running.find(done);
        if (it == running.end())
            continue;
        Run& run = runs[it->second];
        running.erase(it);
        // A child killed by a signal gets 128 plus the signal's number: signal 9 gives 137, which
        // counts as a failure.
        run.status =
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        if (run.status != 0)
            ++failed;
        report(run);
    }
    std::printf("== %zu runs, %zu failed\n", runs.size(), failed);
    if (failed) {
        std::string lines;
        for (const Run& run : runs)
            if (run.status != 0)
                lines += " " + std::to_string(run.line);
        std::fprintf(stderr, "otopark: the runs of lines%s failed\n", lines.c_str());
    }
    return failed ? 1 : 0;
}

}  // namespace oto
