#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/command_help.h"
#include "app/command_line.h"
#include "engine/io/json_reader.h"
#include "engine/io/name_suggestion.h"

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

// STACKFORT_MAX_FILE_MB raises (or lowers) the size a data file may have.
bool applyFileSizeSetting() {
    const char* text = std::getenv("STACKFORT_MAX_FILE_MB");
    if (!text || !*text) return true;
    char* end = nullptr;
    errno = 0;
    const unsigned long long mb = std::strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || mb == 0 || mb > 1024 * 1024 || text[0] == '-') {
        std::cerr << "stackfort: STACKFORT_MAX_FILE_MB expects a whole number of megabytes from 1 "
                     "to 1048576, got \""
                  << text << "\"\n";
        return false;
    }
    engine::JsonReader::setSizeLimit(static_cast<std::uintmax_t>(mb) * 1024u * 1024u);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && isHelpOption(args.front())) return runHelp({});
    std::string command = "play";
    if (!args.empty() && args.front().rfind("-", 0) != 0) {
        command = args.front();
        args.erase(args.begin());
    }
    if (command == "help") return runHelp(args);
    if (app::findCommand(command) && std::any_of(args.begin(), args.end(), isHelpOption))
        return runHelp({command});
    if (!applyFileSizeSetting()) return app::kExitUsage;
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
    std::cerr << "stackfort: unknown command \"" << command << "\""
              << engine::didYouMean(command, app::commandNames())
              << "\nTry 'stackfort help' for the list of commands.\n";
    return app::kExitUsage;
}
