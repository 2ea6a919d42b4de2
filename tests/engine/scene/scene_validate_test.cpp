// kerbside validate: every fault on its own line, a summary, exit 1 on any fault.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs the built kerbside program as a child process and compares its whole standard output and
// its exit code with the expected ones. Because the text is matched in full, the order of the
// fault lines, the wording and the singular or plural in the summary are all part of what is
// checked. Most cases read a fixed content folder; the sprite test writes a small one of its own
// and deletes it at the end.
struct CommandRun {
    std::string out;
    int code = -1;
};

// Runs through the shell, so callers must quote paths inside args themselves. Standard error is
// thrown away; only standard output ends up in the result.
CommandRun kerbside(const std::string& args) {
    CommandRun r;
    std::string cmd = std::string("'") + KB_BINARY + "' " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    // The code is still -1 here, which no test expects, so a program that could not be started
    // fails the comparison.
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the child to end and must come after the read loop has emptied the pipe; a
    // child with more output to write could otherwise be cut off.
    int status = pclose(p);
    // The exit code is valid only after a normal exit. A child ended by a signal gives -1, so a
    // crash cannot pass for exit code 1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kContent = (std::filesystem::path(KB_TEST_DATA_DIR) / "scenes" / "validate").string();

TEST(SceneValidateCommand, ChecksEveryContentFileAndReportsATemplateOnce) {
    CommandRun r = kerbside("--content '" + kContent + "' validate");
    const std::string& c = kContent;
    // The template's own fault appears between the lines of the scene, just before the instance
    // that uses it. The template is also one of the four files checked, but its fault is not
    // printed a second time. The sum is two faults for the lamp, one in the template and one for
    // the instance.
    EXPECT_EQ(r.out, c + "/scenes/Bad.json: object \"Lamp\": colour: unknown key\n" +
                         c + "/scenes/Bad.json: object \"Lamp\": parent: no object with id \"nowhere\"\n" +
                         c + "/templates/Props/BadSign.json: object \"BadSign\": layer: expected a layer number 0..31, got number -1\n" +
                         c + "/scenes/Bad.json: object \"sign\": template: template \"Props/BadSign\" has faults\n"
                             "validate: 4 files checked, 4 faults\n");
    EXPECT_EQ(r.code, 1);
}

TEST(SceneValidateCommand, NamedFilesAndFolders) {
    CommandRun r = kerbside("--content '" + kContent + "' validate '" + kContent + "/scenes/Good.json' '" + kContent +
                            "/templates'");
    // One named file plus the two templates in the folder make three files. The folder is searched
    // downwards, since the faulty template lies in Props below it.
    EXPECT_EQ(r.out, kContent + "/templates/Props/BadSign.json: object \"BadSign\": layer: expected a layer number "
                                "0..31, got number -1\n"
                                "validate: 3 files checked, 1 fault\n");
    EXPECT_EQ(r.code, 1);

    r = kerbside("--content '" + kContent + "' validate '" + kContent + "/scenes/Good.json' '" + kContent +
                 "/templates/Sign.json'");
    // A run without faults still prints its summary line, and it is the case here that exits with
    // 0.
    EXPECT_EQ(r.out, "validate: 2 files checked, 0 faults\n");
    EXPECT_EQ(r.code, 0);
}

// What cannot be read is a fault, never a pass: a device or a folder named as a file, a content
// folder without its build list, and no content folder at all (refused before anything runs).
TEST(SceneValidateCommand, UnreadableInputsAreFaults) {
    // An existing folder, but one without a build.json directly in it, so the missing list itself
    // becomes the fault.
    const std::string empty = (std::filesystem::path(KB_TEST_DATA_DIR) / "scenes" / "validate" / "scenes").string();
    // The second case counts one fault with no file checked, so success cannot be judged by the
    // file count. The third exits with 2 and prints nothing on standard output, which keeps a
    // refused start apart from faults found in content.
    const struct {
        std::string args, out;
        int code;
    } cases[] = {
        {"validate /dev/zero", "/dev/zero: cannot be read (not a regular file)\nvalidate: 1 file checked, 1 fault\n", 1},
        {"--content '" + empty + "' validate",
         empty + "/build.json: cannot be read (no such file)\nvalidate: 0 files checked, 1 fault\n", 1},
        {"--content /nonexistent validate", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CommandRun r = kerbside(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.code, c.code);
    }
}

// A picture a scene names must be there: a card whose sprite was never drawn (or is not a picture)
// fails validate, not the player's first look at the level list. An empty sprite is a plain
// rectangle and is fine.
TEST(SceneValidateCommand, EverySpriteASceneNamesIsChecked) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(testing::TempDir()) / "kb-validate-sprites";
    // The folder name is fixed, so leftovers of a run that stopped early are cleared before the
    // files are written.
    fs::remove_all(content);
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "sprites");
    fs::copy_file(fs::path(KB_CONTENT_DIR) / "sprites" / "panel.png", content / "sprites" / "panel.png");
    // The file exists under the right name, so a check for existence alone would let it through;
    // the content has to be looked at.
    std::ofstream(content / "sprites" / "levelmap2.png") << "not a picture, but long enough to be one";
    std::ofstream(content / "build.json") << R"({ "scenes": [ { "name": "Cards", "file": "scenes/Cards.json" } ] })";
    std::ofstream(content / "scenes" / "Cards.json") << R"({ "name": "Cards", "objects": [
        { "name": "Panel", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "panel" } ] },
        { "name": "Plain", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "" } ] },
        { "name": "Level16", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "levelmap16" } ] },
        { "name": "Level2", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "levelmap2" } ] },
        { "name": "Odd", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "../panel" } ] } ] })";
    CommandRun r = kerbside("--content '" + content.string() + "' validate");
    const std::string file = (content / "scenes" / "Cards.json").string();
    // Five objects give three faults: "panel" is a real picture and the empty name is allowed. The
    // name with "../" is reported for its characters and not as a missing file. Pictures are not
    // counted as checked files, so the summary says one.
    EXPECT_EQ(r.out, file + ": object \"Level16\": Image.sprite: sprite \"levelmap16\": no such file " +
                         (content / "sprites" / "levelmap16.png").string() + "\n" +
                         file + ": object \"Level2\": Image.sprite: sprite \"levelmap2\": not a PNG picture: " +
                         (content / "sprites" / "levelmap2.png").string() + "\n" +
                         file + ": object \"Odd\": Image.sprite: sprite \"../panel\": bad name (letters, digits, _ and - only)\n"
                         "validate: 1 file checked, 3 faults\n");
    EXPECT_EQ(r.code, 1);
    fs::remove_all(content);
}

}  // namespace
