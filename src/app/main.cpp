/*
 * Turns the command line into one call of a command function, and that call's result into the exit
 * status. Requests for help and the version are answered first, so they work even when the
 * settings cannot be applied. All other commands pass through the settings, runCommand, the
 * analytics shutdown and the check for failed writes, in that order. Commands report failure by
 * status or by exception; runCommand turns a std::exception into a message and a status, so the
 * steps after it still run.
 */
#include <algorithm>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/command_help.h"
#include "app/command_line.h"
#include "app/settings.h"
#include "engine/analytics/analytics_sdk.h"
#include "engine/io/name_suggestion.h"
#include "engine/platform/printable_output.h"
#include "engine/platform/write_failures.h"

namespace {

bool isHelpOption(const std::string& a) { return a == "--help" || a == "-h"; }

int runHelp(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cout << app::programHelp();
        return app::kExitOk;
    }
    if (const app::CommandHelp* c = app::findCommand(args.front())) {
        std::cout << c->text();
        return app::kExitOk;
    }
    std::cerr << "stackfort help: unknown command \"" << args.front() << "\""
              << engine::didYouMean(args.front(), app::commandNames()) << "\n";
    return app::kExitUsage;
}

int runVersion(const std::vector<std::string>& args) {
    app::CommandLine cl;
    if (std::string error; !cl.parse(args, *app::findCommand("version"), error))
        return app::usageError("version", error);
    std::cout << "stackfort " << STACKFORT_VERSION;
    // Empty when the build was configured outside a git checkout.
    if (const std::string commit = STACKFORT_COMMIT; !commit.empty())
        std::cout << " (commit " << commit << ")";
    std::cout << "\n";
    return app::kExitOk;
}

int runCommand(const std::string& command, const std::vector<std::string>& args);

}  // namespace

int main(int argc, char** argv) {
    // Comes before anything is printed, since the help and version answers below write output too.
    engine::PrintableOutput::install();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && isHelpOption(args.front())) return runHelp({});
    if (!args.empty() && args.front() == "--version")
        return runVersion({args.begin() + 1, args.end()});
    std::string command = "play";
    // Without a leading command word the line belongs to play: "stackfort --bot" runs play with
    // {"--bot"}, while "stackfort sim --bot" runs sim with the same list.
    if (!args.empty() && args.front().rfind("-", 0) != 0) {
        command = args.front();
        args.erase(args.begin());
    }
    if (command == "help") return runHelp(args);
    // Asked only for known commands: "plya --help" goes on to runCommand, which names the unknown
    // word and suggests a near one.
    if (app::findCommand(command) && std::any_of(args.begin(), args.end(), isHelpOption))
        return runHelp({command});
    // After a command, as before one: the version, whatever else the line holds.
    if (app::findCommand(command) && std::find(args.begin(), args.end(), "--version") != args.end())
        return runVersion({});
    if (command == "version") return runVersion(args);
    if (std::string error; !app::Settings::apply(error)) {
        std::cerr << "stackfort: " << error << '\n';
        return app::kExitUsage;
    }
    // Only a kExitOk is turned into a failure below; a usage error or other status of the
    // command's own is kept.
    int status = runCommand(command, args);
    // Unsent analytics stay queued for the next run; the uploader stops before the process does.
    engine::AnalyticsSdk::shutdown();
    // Output that could not be written was said on stderr when it happened; the run failed.
    if (status == app::kExitOk && engine::WriteFailures::any()) status = app::kExitFailure;
    return status;
}

namespace {

int runCommand(const std::string& command, const std::vector<std::string>& args) {
    // bad_alloc is itself a std::exception, so its handler has to stand first to be reached.
    try {
        if (command == "play") return app::runPlay(args);
        if (command == "sim") return app::runSim(args);
        if (command == "validate") return app::runValidate(args);
        if (command == "schema") return app::runSchema(args);
        if (command == "fmt") return app::runFmt(args);
        if (command == "screenshot") return app::runScreenshot(args);
    } catch (const std::bad_alloc&) {
        std::cerr << "stackfort: out of memory\n";
        return app::kExitFailure;
    } catch (const std::exception& e) {
        std::cerr << "stackfort: " << e.what() << '\n';
        return app::kExitFailure;
    }
    // Reached when no name above matched; main has already answered "help" and "version".
    std::cerr << "stackfort: unknown command \"" << command << "\""
              << engine::didYouMean(command, app::commandNames())
              << "\nTry 'stackfort help' for the list of commands.\n";
    return app::kExitUsage;
}

}  // namespace
