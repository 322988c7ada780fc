// What every benchmark program's main() runs: the benchmarks named on its
// command line (all by default), shown as Google Benchmark shows them, with
// an exit status of 1 when any of them failed, so that `make bench` fails
// with it.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

// Shows the runs as the reporter the command line asks for, and keeps
// whether any of them failed.
class NotingFailures : public benchmark::BenchmarkReporter {
public:
    NotingFailures() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) failed = failed || run.error_occurred;
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    bool failed = false;

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
};

inline int run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    NotingFailures reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}

// The offscreen platform says so each time a window asks it for what it
// cannot do (raise a window, pass on its size hints), thousands of times in
// a run of windows; those notes are dropped, all else is shown.
inline void drop_offscreen_notes() {
    static QtMessageHandler shown = nullptr;
    shown = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) return;
        if (shown) shown(type, context, text);
        else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    });
}

}  // namespace bench
