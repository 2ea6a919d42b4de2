/*
 * Cross-checks the level and bus tables against the menu scene, the theme scenes, the card
 * pictures and the bus templates, and collects a line of text for each mismatch. The menu scene is
 * boiled down to a SceneFacts first, because both table passes look things up in it; the level
 * pass then loads theme scenes as its rows call for them. Faults go into one vector passed down by
 * reference, and checking carries on after a fault so that one run can list many. Nothing is
 * written to disk.
 */
#include "app/TableCheck.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace kb::app {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::literals::operator""_json_pointer;

// Parsing is asked not to throw, so a missing file, broken JSON and a top level that is not an
// object all end in the same fault. The empty object returned then lets callers go on using find
// and contains.
json readJson(const fs::path& file, std::vector<std::string>& faults) {
    std::ifstream in(file);
    json j = in ? json::parse(in, nullptr, false) : json(json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
        faults.push_back(file.string() + ": cannot be read as JSON");
        return json::object();
    }
    return j;
}

// What a scene file holds that a table row needs: its object names and ids, and the first
// component of each type.
struct SceneFacts {
    // Stays false when the file is missing or has no "objects" array, so callers can tell an
    // unreadable scene from one that merely lacks an object.
    bool read = false;
    std::set<std::string> names;
    std::set<std::string> ids;
    // Holds copies, so the components outlive the parsed scene they came from.
    std::map<std::string, json> components;
};

SceneFacts facts(const fs::path& file, std::vector<std::string>& faults) {
    SceneFacts f;
    std::error_code ec;
    // A missing file adds no fault here; the caller sees read == false and words the fault for its
    // own row.
    if (!fs::is_regular_file(file, ec)) return f;
    const json scene = readJson(file, faults);
    const auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return f;
    f.read = true;
    for (const json& o : *objects) {
        if (!o.is_object()) continue;
        if (o.contains("name") && o["name"].is_string()) f.names.insert(o["name"].get<std::string>());
        if (o.contains("id") && o["id"].is_string()) f.ids.insert(o["id"].get<std::string>());
        // emplace leaves an existing key alone, which is what keeps the first component of a type
        // when a later object has another.
        if (o.contains("components") && o["components"].is_array())
            for (const json& c : o["components"])
                if (c.is_object() && c.contains("type") && c["type"].is_string())
                    f.components.emplace(c["type"].get<std::string>(), c);
    }
    return f;
}

// Entry k of a component's list field, or null.
const json* entry(const SceneFacts& s, const std::string& type, const std::string& field, size_t k) {
    // The pointer returned points into s, so it is good only while that SceneFacts lives.
    auto c = s.components.find(type);
    if (c == s.components.end()) return nullptr;
    auto f = c->second.find(field);
    if (f == c->second.end() || !f->is_array() || k >= f->size()) return nullptr;
    return &(*f)[k];
}

// Every body's mass a template sets, in an override ("Rigidbody": {"mass": m}) or a component.
double bodyMass(const json& j) {
    double sum = 0;
    if (j.is_object()) {
        if (j.value("type", "") == "Rigidbody" && j.contains("mass") && j["mass"].is_number())
            sum += j["mass"].get<double>();
        // A "Rigidbody" override is added without descending into it, so its mass cannot count
        // twice. An override of 600 beside a component of 400 elsewhere in the tree gives 1000.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "Rigidbody" && it->is_object() && it->contains("mass") && (*it)["mass"].is_number())
                sum += (*it)["mass"].get<double>();
            else sum += bodyMass(*it);
        }
    } else if (j.is_array()) {
        for (const json& x : j) sum += bodyMass(x);
    }
    return sum;
}

}  // namespace

std::vector<std::string> tableFaults(const fs::path& content) {
    std::vector<std::string> faults;
    const fs::path menuFile = content / "scenes" / "Menupage.json";
    const SceneFacts menu = facts(menuFile, faults);
    if (!menu.read) faults.push_back(menuFile.string() + ": cannot be read (the level list and the garage are in it)");
    const std::string menuName = "scenes/Menupage.json";
    // Passed so that is_regular_file reports trouble as false instead of throwing; its value is
    // not looked at.
    std::error_code ec;

    const json levels = readJson(content / "levels.json", faults);
    std::map<int, SceneFacts> themeScenes;
    if (levels.contains("levels") && levels["levels"].is_array()) {
        const json& rows = levels["levels"];
        for (size_t k = 0; k < rows.size(); ++k) {
            const json& row = rows[k];
            // Rows count from 0 but level names from 1: row 0 is Level1, levelmap1 and Playerpos1,
            // while the menu's lists are still indexed by k.
            const int n = static_cast<int>(k) + 1;
            // Starts with a path relative to the content folder, since runValidate joins that
            // folder in front.
            const std::string where = fmt::format("levels.json: level {}", n);
            if (!row.is_object() || !row.contains("theme") || !row["theme"].is_number_integer()) {
                faults.push_back(where + ": no theme");
                continue;
            }
            const int theme = row["theme"].get<int>();
            const std::string card = fmt::format("Level{}", n);
            if (menu.read && !menu.names.count(card))
                faults.push_back(fmt::format("{}: no card {} in {}", where, card, menuName));
            const json* t = entry(menu, "Levelselection", "Themenumbers", k);
            if (menu.read && (!t || !t->is_number_integer() || t->get<int>() != theme))
                faults.push_back(fmt::format("{}: {} Levelselection.Themenumbers does not give it theme {}", where,
                                             menuName, theme));
            const std::string picture = fmt::format("levelmap{}", n);
            if (!fs::is_regular_file(content / "sprites" / (picture + ".png"), ec))
                faults.push_back(fmt::format("{}: no card picture sprites/{}.png", where, picture));
            const std::string sceneName = fmt::format("scenes/LEVEL{}_R.json", theme);
            // Levels sharing a theme share one load of its scene, so a parse fault in it is added
            // once, not once per level.
            auto [it, fresh] = themeScenes.try_emplace(theme);
            if (fresh) it->second = facts(content / sceneName, faults);
            const SceneFacts& scene = it->second;
            if (!scene.read) {
                faults.push_back(fmt::format("{}: no theme scene {}", where, sceneName));
                continue;
            }
            // Looked up by id here, whereas the menu card above is looked up by name.
            for (const std::string& id : {card, fmt::format("Playerpos{}", n)})
                if (!scene.ids.count(id)) faults.push_back(fmt::format("{}: no object {} in {}", where, id, sceneName));
        }
    } else {
        faults.push_back("levels.json: no list \"levels\"");
    }

    const json buses = readJson(content / "buses.json", faults);
    if (buses.contains("buses") && buses["buses"].is_array()) {
        const json& rows = buses["buses"];
        for (size_t k = 0; k < rows.size(); ++k) {
            const json& row = rows[k];
            const int n = static_cast<int>(k) + 1;
            const std::string name = row.is_object() && row.contains("name") && row["name"].is_string()
                                         ? row["name"].get<std::string>() : std::string();
            const std::string where = fmt::format("buses.json: bus {} ({})", n, name);
            // Templates count from 1 and garage slots from 0: row 0 needs TRUCK_1.json and the
            // slot bus0.
            const fs::path truck = content / "templates" / fmt::format("TRUCK_{}.json", n);
            if (!fs::is_regular_file(truck, ec)) {
                faults.push_back(fmt::format("{}: no template templates/TRUCK_{}.json", where, n));
            } else {
                // The template drives with its row's figures (a slot written before the row was
                // added repeats another bus); a bus of several bodies shares the row's mass out.
                const json t = readJson(truck, faults);
                // A path that does not resolve gives an empty object, whose torque then reads as
                // null in the comparison below.
                const json bus = t.value("/objects/0/overrides/bus"_json_pointer, json::object());
                const double mass = bodyMass(t);
                // The mass may be off by up to 0.5, which leaves room for rounding when it is
                // split: three bodies of 3333.3 pass for a row of 10000.
                if (bus.value("/BusController/maxMotorTorque"_json_pointer, json()) != row.value("torque", json()) ||
                    !row.contains("mass") || !row["mass"].is_number() || std::abs(mass - row["mass"].get<double>()) > 0.5)
                    faults.push_back(fmt::format("{}: templates/TRUCK_{}.json does not drive with its torque and mass",
                                                 where, n));
            }
            // An unreadable menu was reported once at the top; without this skip each bus would
            // add three more faults for it.
            if (!menu.read) continue;
            const json* slot = entry(menu, "Upgradepage", "Allbuses", k);
            if (!slot || !menu.ids.count(fmt::format("bus{}", k)))
                faults.push_back(fmt::format("{}: no garage slot bus{} in {} (Upgradepage.Allbuses)", where, k, menuName));
            const json* cost = entry(menu, "Upgradepage", "Allcosts", k);
            if (!cost || !row.contains("price") || *cost != row["price"])
                faults.push_back(fmt::format("{}: {} Upgradepage.Allcosts does not give its price", where, menuName));
            const json* shown = entry(menu, "Busstats", "Names", k);
            if (!shown || !shown->is_string() || shown->get<std::string>() != name)
                faults.push_back(fmt::format("{}: {} Busstats.Names does not give its name", where, menuName));
        }
    } else {
        faults.push_back("buses.json: no list \"buses\"");
    }
    return faults;
}

}  // namespace kb::app
