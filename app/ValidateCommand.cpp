// kerbside validate [FILES...] [--tables]: checks scene and template files the way loading does
// (and with --tables the tables against them), prints every fault on its own line and exits 1
// when there is any. Checking the whole content folder also checks the typeface Text is drawn in.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/TableCheck.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiFont.h"

namespace kb::app {

namespace {

namespace fs = std::filesystem;

// Every .json below a folder, in a stable order.
void jsonFilesUnder(const fs::path& dir, std::vector<std::string>& out) {
    std::error_code ec;
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") found.push_back(it->path().string());
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

std::vector<std::string> contentFiles(const fs::path& content) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const char* sub : {"scenes", "templates"})
        if (fs::is_directory(content / sub, ec)) jsonFilesUnder(content / sub, out);
    return out;
}

// A folder named on the command line stands for the files below it.
std::vector<std::string> expand(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const std::string& a : args) {
        if (fs::is_directory(a, ec)) jsonFilesUnder(a, out);
        else out.push_back(a);
    }
    return out;
}

}  // namespace

int runValidate(const std::vector<std::string>& files, bool tables) {
    const Engine& engine = Engine::get();
    std::vector<std::string> todo = files.empty() ? contentFiles(engine.contentDir()) : expand(files);
    std::vector<std::string> faults;
    std::set<std::string> seen;  // a faulty template is reported once, not once per user
    auto add = [&](const std::string& f) {
        if (seen.insert(f).second) faults.push_back(f);
    };
    if (files.empty()) {
        if (!engine.buildListFault().empty()) add(engine.buildListFault());
        std::error_code ec;
        for (const SceneEntry& s : engine.buildList())
            if (!fs::is_regular_file(s.file, ec))
                add((engine.contentDir() / "build.json").string() + ": scene \"" + s.name + "\": file: " +
                    s.file.string() + " cannot be read");
    }
    for (const std::string& f : todo)
        for (const std::string& fault : validateSceneFile(f)) add(fault);
    if (files.empty() && !installedUiFontFace())
        add(std::string("text: no typeface for the UI (") + kUiFontFaces[0] + " and the others are missing: install fonts-dejavu-core)");
    if (tables)
        for (const std::string& fault : tableFaults(engine.contentDir())) add((engine.contentDir() / fault).string());
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    std::printf("validate: %zu file%s checked, %zu fault%s\n", todo.size(), todo.size() == 1 ? "" : "s",
                faults.size(), faults.size() == 1 ? "" : "s");
    return faults.empty() ? 0 : 1;
}

}  // namespace kb::app
