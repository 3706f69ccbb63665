#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command = "play";
    if (!args.empty() && args.front().rfind("--", 0) != 0) {
        command = args.front();
        args.erase(args.begin());
    }
    try {
        if (command == "play") return app::runPlay(args);
        if (command == "sim") return app::runSim(args);
        if (command == "validate") return app::runValidate(args);
        if (command == "schema") return app::runSchema(args);
        if (command == "screenshot") return app::runScreenshot(args);
    } catch (const std::exception& e) {
        std::cerr << "stackfort: " << e.what() << '\n';
        return app::kExitFailure;
    }
    std::cerr << "stackfort: unknown command \"" << command << "\"\n"
              << "commands: play, sim, validate, schema, screenshot\n";
    return app::kExitUsage;
}
