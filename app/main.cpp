#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"arena: a single-player 3D arena shooter, run headless"};
    app.set_version_flag("--version", std::string{"arena "} + ARENA_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
