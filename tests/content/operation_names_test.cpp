// Operations named by text resolve: delayed calls and tween callbacks written as names in the
// game's code, and the button bindings of every shipped scene and template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;
using namespace kb;

namespace {

const fs::path kRoot = fs::path(KB_TESTS_DIR).parent_path();
const char* const kCodeFolders[] = {"profile", "level", "traffic", "menus", "ads",
                                    "ui_effects", "template", "driver", "vehicle"};

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where a call names an operation by text: "Invoke(\"X\"", "ui->CancelInvoke(\"X\"", and the
// operation a value tween reports to (its last argument before `local`).
struct NamedCall {
    std::string receiver;  // empty: the file's own class
    std::string op;
    bool needsNoArgument;  // delayed calls take none
};

std::vector<NamedCall> namedCalls(const std::string& src) {
    std::vector<NamedCall> out;
    static const std::regex call(R"re((?:(\w+)\s*(?:->|\.)\s*)?\b(Invoke|InvokeRepeating|CancelInvoke|IsInvoking)\(\s*"([^"]*)")re");
    for (auto it = std::sregex_iterator(src.begin(), src.end(), call); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1], (*it)[3], (*it)[2] == "Invoke" || (*it)[2] == "InvokeRepeating"});
    static const std::regex tween(R"re(Tweens::value\([^;]*"([^"]+)"\s*(?:,[^,;]*)?\)\s*;)re");
    for (auto it = std::sregex_iterator(src.begin(), src.end(), tween); it != std::sregex_iterator(); ++it)
        out.push_back({"", (*it)[1], false});
    return out;
}

// The class of a receiver variable, from its declaration in the same file ("UIcontrol* hud").
std::string declaredClass(const std::string& src, const std::string& var) {
    std::smatch m;
    if (std::regex_search(src, m, std::regex(R"re(\b(\w+)\s*\*\s*)re" + var + R"re(\b)re"))) return m[1];
    return {};
}

}  // namespace

TEST(OperationNames, EveryNameInCodeIsARegisteredOperation) {
    int checked = 0;
    for (const char* folder : kCodeFolders) {
        if (!fs::is_directory(kRoot / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(kRoot / folder)) {
            if (e.path().extension() != ".cpp") continue;
            const std::string src = readAll(e.path());
            const std::string where = fs::relative(e.path(), kRoot).string();
            for (const NamedCall& c : namedCalls(src)) {
                ++checked;
                const std::string cls = c.receiver.empty() ? e.path().stem().string() : declaredClass(src, c.receiver);
                const ClassInfo* info = TypeRegistry::get().find(cls);
                ASSERT_NE(info, nullptr) << where << ": \"" << c.op << "\" is called on " << cls
                                         << ", which is not a registered class";
                const OpInfo* op = info->findOp(c.op);
                EXPECT_NE(op, nullptr) << where << ": " << cls << " has no operation \"" << c.op << "\"";
                if (op && c.needsNoArgument) {
                    EXPECT_EQ(op->arg, Kind::None) << where << ": " << cls << "." << c.op << " takes an argument";
                }
            }
        }
    }
    EXPECT_GT(checked, 0) << "no named call found: the patterns no longer match the code";
}

TEST(OperationNames, EveryShippedSceneAndTemplateBindsOnlyRealOperations) {
    const fs::path previous = Engine::get().contentDir();
    Engine::get().setContentDir(KB_CONTENT_DIR);
    for (const char* sub : {"scenes", "templates"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(KB_CONTENT_DIR) / sub)) {
            if (e.path().extension() != ".json") continue;
            for (const std::string& fault : validateSceneFile(e.path())) ADD_FAILURE() << fault;
        }
    }
    if (!previous.empty()) Engine::get().setContentDir(previous);
}
