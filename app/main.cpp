// kerbside: the game's command line.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Commands.h"
#include "app/ContentLocation.h"
#include "app/Version.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserFolders.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// Seconds from 0 to `max`. A float option takes "nan" and "inf" too, which a plain range check
// lets through (every comparison with NaN is false): a run would then never end.
CLI::Validator secondsUpTo(double max) {
    // A CLI11 validator answers with an empty string to accept and with the error message to
    // refuse. The limit is captured by value, since the option keeps the validator long after this
    // call has returned.
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            // The first two tests demand that the text is a number to its end: an empty string
            // leaves end at the start, and "12s" leaves it at the s. "1e999" becomes infinity and
            // is stopped by isfinite, as "nan" is. Both bounds are inclusive, so with a max of
            // 3600 the text "3600" passes and "3600.5" is refused.
            if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0 || v > max)
                return "expected seconds from 0 to " + std::to_string(static_cast<long>(max)) + ", got " + text;
            return {};
        },
        "SECONDS 0.." + std::to_string(static_cast<long>(max)));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Kerbside, a city-bus driving game", "kerbside"};
    // No subcommand is accepted and two are refused. With none, the run lambda below falls through
    // its command tests to play, on the defaults in PlayOptions.
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", kb::app::versionString(), "print the version and exit");
    std::optional<std::string> contentOption;
    cli.add_option("--content", contentOption,
                   "content folder (default: $KERBSIDE_CONTENT, else ../share/kerbside beside the executable)");

    // The variables bound to options here and below are held by reference: cli.parse writes into
    // them and the run lambda reads them afterwards, so they must stay in scope for both. An
    // option that is not given leaves its variable at its initial value.
    std::string scriptFile;
    std::optional<std::string> prefs;
    auto* script = cli.add_subcommand("script", "run a test script headless and deterministically");
    script->add_option("FILE", scriptFile, "script file, or - for standard input")->required();
    script->add_option("--prefs", prefs, "preference store file shared between runs");

    std::vector<std::string> files;
    auto* validate = cli.add_subcommand("validate", "check scene and template files; exit 1 on any fault");
    validate->add_option("FILES", files, "files to check (default: every scene and template in content/)");

    kb::app::PlayOptions play;
    auto* playCmd = cli.add_subcommand("play", "play the game (a window when a display is there, else headless)");
    playCmd->add_flag("--headless", play.headless, "never open a window");
    playCmd->add_option("--level", play.level, "level number to play (1-based; the level table refuses others)");
    playCmd->add_option("--bus", play.bus, "bus number to drive (1-based; the garage refuses others)");
    playCmd->add_option("--scene", play.scene, "scene to play, by its name in the build list (e.g. TemplateLevel)")
        ->excludes("--level");
    playCmd->add_flag("--autopilot", play.autopilot, "let the autopilot drive the level");
    playCmd->add_flag("--json", play.json, "print the run summary as JSON");
    playCmd->add_option("--fail", play.fail, "testing aid: drive the run into a fail (time|wreck|crash)")
        ->check(CLI::IsMember({"time", "wreck", "crash"}));
    playCmd->add_option("--traffic", play.traffic, "testing aid: N AI cars spread along the level's AI routes")
        ->check(CLI::Range(0, 2000));
    playCmd->add_option("--screenshot", play.screenshot, "save a PNG after --after seconds of game time, then exit");
    playCmd->add_option("--after", play.after, "game seconds before the screenshot")->check(secondsUpTo(3600));
    playCmd->add_option("--seconds", play.seconds, "how long the headless demo runs")->check(secondsUpTo(86400));
    playCmd->add_flag("--fullscreen", play.fullscreen, "start in full screen");
    std::string size;
    playCmd->add_option("--size", size, "window size in pixels, WxH (default 1280x720)")
        ->check([](const std::string& v) {
            // The fourth conversion is there to catch trailing text: "1280x720" yields three,
            // "1280x720p" also fills rest and yields four, and "1280" yields only one. The
            // separator must be a lower-case x, and the size limits are inclusive.
            int w = 0, h = 0;
            char x = 0, rest = 0;
            return std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && x == 'x' && w >= 320 && h >= 240 &&
                           w <= 7680 && h <= 4320
                       ? std::string()
                       : std::string("expected WxH, from 320x240 to 7680x4320");
        });
    playCmd->add_flag("--mute", play.mute, "no sound");
    playCmd->add_flag("--verbose", play.verbose, "print every log line, the game's debug lines too");
    playCmd->add_option("--prefs", play.prefsPath, "preference store file");
    // The option object is kept because --record without a FILE leaves play.record empty, just as
    // leaving the option out does; only its count tells the two apart after parsing.
    auto* recordOption =
        playCmd->add_option("--record", play.record,
                            "record the run into FILE for `kerbside replay` (no FILE: a new file under "
                            "$XDG_DATA_HOME/kerbside/records)")
            ->expected(0, 1);
    playCmd->add_option("--map", play.map, "draw the run's map into FILE.png when it ends");
    playCmd->add_option("--inputs", play.inputs, "testing aid: a timeline of player input for a headless run");

    kb::app::ReplayOptions replay;
    auto* replayCmd = cli.add_subcommand("replay", "play a recorded run again and check it repeats exactly");
    replayCmd->add_option("FILE", replay.file, "the record written by play --record")->required();
    replayCmd->add_flag("--headless", replay.headless, "never open a window");
    replayCmd->add_option("--speed", replay.speed, "in a window: times real time")
        ->check(CLI::Range(0.05f, 100.0f));
    replayCmd->add_option("--map", replay.map, "draw the run's map into FILE.png when it ends");

    kb::app::VerifyOptions verify;
    auto* verifyCmd = cli.add_subcommand(
        "verify", "play a record again headless and print its certificate; exit 0 only when it repeats exactly");
    verifyCmd->add_option("FILE", verify.file, "the record")->required();
    verifyCmd->add_option("--track", verify.track, "write the run's ghost track into this file (a verified run only)");
    verifyCmd->add_flag("--quiet", verify.quiet, "print no certificate, only what is wrong");

    kb::app::ImportOptions import;
    auto* importCmd = cli.add_subcommand(
        "import", "verify a record (a friend's run) and add it to the profile's imported runs");
    // FILE, --scan and --dropped shut each other out. The parser sees to it that at most one is
    // given; that there is one at all is tested later, in the run lambda.
    auto* importFile = importCmd->add_option("FILE", import.file, "the record");
    auto* importScan =
        importCmd->add_flag("--scan", import.scan, "import every record dropped into the profile's records folder")
            ->excludes(importFile);
    importCmd->add_option("--dropped", import.dropped, "one record dropped there (what --scan runs for each)")
        ->excludes(importFile)
        ->excludes(importScan);
    importCmd->add_option("--prefs", import.prefsPath, "preference store file");
    importCmd->add_flag("--ghost", import.ghost, "race it: make it the ghost of its level");

    int mapLevel = 1;
    std::string mapFile;
    auto* mapCmd = cli.add_subcommand("map", "draw a level's map from above into a PNG");
    mapCmd->add_option("--level", mapLevel, "level number (1-based)")->required();
    mapCmd->add_option("FILE", mapFile, "the PNG to write")->required();
    std::string mapGhost;
    mapCmd->add_option("--ghost", mapGhost, "a record of a run on that level: its path is drawn as a ghost (verified first)");

    try {
        // Parsing also applies the checks and exclusions declared above, so the code after this
        // block can rely on them.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is no refusal; every other fault of the command line is, with one exit code
        // (the README's table), whichever option it was.
        const int shown = cli.exit(e);
        return shown == 0 ? 0 : 2;
    }

    // getenv gives null for an unset variable, which is turned into an empty string below, so
    // unset and empty look the same to chooseContentFolder.
    const char* contentVariable = std::getenv("KERBSIDE_CONTENT");
    const kb::app::ContentChoice content = kb::app::chooseContentFolder(
        contentOption, contentVariable ? contentVariable : "", kb::app::executablePath(), KB_CONTENT_DIR);
    std::error_code ec;
    // With ec passed, a file system error does not throw but answers false, and the folder is
    // refused like a missing one. The message starts with where the folder came from, except that
    // the installed and build defaults are both called "content".
    if (!std::filesystem::is_directory(content.folder, ec)) {
        std::fprintf(stderr, "%s: %s is not a folder\n",
                     content.from == "installed" || content.from == "build" ? "content" : content.from.c_str(),
                     content.folder.c_str());
        return 2;
    }
    // The file is chosen before any command runs, so a missing records folder ends the program
    // before anything is played. The path is reported on standard error, which keeps it out of a
    // --json summary.
    if (recordOption->count() > 0 && play.record.empty()) {
        const std::filesystem::path file =
            kb::platform::timeStampedFile(kb::platform::recordsFolder(), "run", ".kbrun");
        if (file.empty()) {
            std::fprintf(stderr, "play: --record: no folder for records (is $HOME set?); name a FILE\n");
            return 2;
        }
        play.record = file.string();
        std::fprintf(stderr, "play: recording the run into %s\n", play.record.c_str());
    }
    // The option's check has already accepted the form and the range, so the count of conversions
    // needs no test here: "1920x1080" sets width 1920 and height 1080. Without --size the
    // PlayOptions values stand.
    if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &play.width, &play.height);

    kb::app::initContent(content.folder);
    // A store the player named and that cannot be used is refused before anything is played:
    // running on memory instead would lose all of it at the end. (The default path may still
    // fall back to memory, with a warning.)
    auto usableStore = [](const char* command, const std::optional<std::string>& path) {
        if (!path) return true;
        // This is a trial open: the store is closed again whatever the outcome, and the reason is
        // copied out before the close.
        const bool opened = kb::PlayerPrefs::open(*path);
        const std::string why = kb::PlayerPrefs::openProblem();
        kb::PlayerPrefs::close();
        if (opened) return true;
        std::fprintf(stderr, "%s: --prefs %s cannot be used: it %s\n", command, path->c_str(), why.c_str());
        return false;
    };
    // Each command returns its exit code from this lambda instead of leaving the program, so the
    // store is closed and the output checked below on each of these paths.
    auto run = [&]() -> int {
        if (*script) return usableStore("script", prefs) ? kb::app::runScript(scriptFile, prefs) : 2;
        if (*validate) return kb::app::runValidate(files);
        if (*replayCmd) return kb::app::runReplay(replay);
        if (*verifyCmd) return kb::app::runVerify(verify);
        if (*importCmd) {
            if (import.file.empty() && !import.scan && import.dropped.empty()) {
                std::fprintf(stderr, "import: name a FILE, or --scan for the records dropped into the records folder\n");
                return 2;
            }
            return usableStore("import", import.prefsPath) ? kb::app::runImport(import) : 2;
        }
        if (*mapCmd) return kb::app::runMapCommand(mapLevel, mapFile, mapGhost);
        if (!play.record.empty() && !play.fail.empty()) {
            // The forced fail changes the world behind the input's back, so no replay could repeat it.
            std::fprintf(stderr, "play: --record cannot be used with --fail\n");
            return 2;
        }
        // Only the flag counts here, not the lack of a display: whether a window opens is not
        // known until runPlayWindow has tried.
        if (!play.inputs.empty() && !play.headless) {
            std::fprintf(stderr, "play: --inputs needs --headless\n");
            return 2;
        }
        if (play.json && !play.level && !play.scene && !play.autopilot) {
            // Without a level the demo would run on the player's profile and print log lines.
            std::fprintf(stderr, "play: --json needs a level run (--level N or --autopilot) or --scene NAME\n");
            return 2;
        }
        // This catches a headless run that is known in advance; a window that turns out not to
        // open is caught after runPlayWindow.
        if (!play.screenshot.empty() && (play.headless || kb::platform::headlessRequested())) {
            std::fprintf(stderr, "play: --screenshot needs a window, and this run is headless\n");
            return 2;
        }
        if (!usableStore("play", play.prefsPath)) return 2;
        // No subcommand plays, as a player expects.
        if (!play.headless) {
            // Zero or more is the exit code of a window run and ends the command. A negative
            // result means no window was opened, and the same options go on to the headless run.
            int rc = kb::app::runPlayWindow(play);
            if (rc >= 0) return rc;
            // The headless run cannot stand in for a window when a picture was asked for, so this
            // stops with 2 instead of falling back.
            if (!play.screenshot.empty()) {
                std::fprintf(stderr, "play: --screenshot needs a window, and this run opened none (no display)\n");
                return 2;
            }
            std::fprintf(stderr, "no display: running the headless demo\n");
        }
        return kb::app::runPlayHeadless(play);
    };
    int rc = run();
    // Closing the store merges its write-ahead log into it, so no -wal or -shm file is left.
    kb::PlayerPrefs::close();
    // Output that could not be written (a full disk) is a failure too: a report or summary
    // cut short must not pass.
    std::cout.flush();
    // ferror also reports a write that failed earlier, even when this last flush succeeds. stdout
    // and std::cout keep separate error states, so both are tested.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
        std::fprintf(stderr, "kerbside: the output could not be written\n");
        // Only a success is changed: 0 becomes 1, while a command's own 1 or 2 is kept.
        if (rc == 0) rc = 1;
    }
    return rc;
}
