// The shipped level scenes keep their parked cars out of the traffic: no corner of a parked car
// stands in a lane an AI car or the bus drives (their waypoint paths), and none stands in the
// bay of a bus stop or a finish of any level of the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct P {
    double x, z;
};

double segDist(P p, P a, P b) {
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double len2 = dx * dx + dz * dz;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - a.x - t * dx, p.z - a.z - t * dz);
}

P at(const nlohmann::json& o) { return {o["position"][0].get<double>(), o["position"][2].get<double>()}; }

constexpr double kLaneClear = 2.0;   // m from a lane's middle line to a parked car's nearest corner
constexpr double kStopClear = 24.0;  // m from a stop or finish zone (its bay runs 20 m either way)

TEST(ParkingBays, ParkedCarsStandClearOfLanesAndStops) {
    int parked = 0;
    for (int theme = 1; theme <= 3; ++theme) {
        std::ifstream in(std::string(KB_CONTENT_DIR) + "/scenes/LEVEL" + std::to_string(theme) + "_R.json");
        ASSERT_TRUE(in) << "theme " << theme;
        const auto scene = nlohmann::json::parse(in);
        std::map<std::string, std::vector<P>> paths;  // by parent id: route and AI loop waypoints
        std::vector<P> zones;
        std::vector<nlohmann::json> cars;
        for (const auto& o : scene["objects"]) {
            const std::string name = o.value("name", ""), parent = o.value("parent", ""), tag = o.value("tag", "");
            if (tag == "Parkingslot" || tag == "Finishpoint") zones.push_back(at(o));
            if (name.rfind("Parkedcar", 0) == 0) cars.push_back(o);
            // A route runs from the level's start point (Playerpos<n>) through its waypoints (Route<n>).
            if (name.rfind("Playerpos", 0) == 0) paths["Route" + name.substr(9)].insert(paths["Route" + name.substr(9)].begin(), at(o));
            if ((parent.rfind("Route", 0) == 0 || parent.find("_airoute") != std::string::npos) && o.contains("position") &&
                name != "AIWaypointEnd")
                paths[parent].push_back(at(o));
        }
        std::vector<std::pair<P, P>> lanes;
        for (const auto& [id, pts] : paths) {
            for (size_t i = 0; i + 1 < pts.size(); ++i) lanes.push_back({pts[i], pts[i + 1]});
            if (id.find("_airoute") != std::string::npos) lanes.push_back({pts.back(), pts.front()});  // a loop
        }
        ASSERT_FALSE(lanes.empty());
        for (const auto& car : cars) {
            ++parked;
            const P c = at(car);
            const double yaw = car["rotation"][1].get<double>() * M_PI / 180;
            const auto& size = car["components"][0]["size"];
            const double hw = size[0].get<double>() / 2, hl = size[2].get<double>() / 2;
            const P fwd{std::sin(yaw), std::cos(yaw)}, side{std::cos(yaw), -std::sin(yaw)};
            for (double u : {-1.0, 1.0})
                for (double v : {-1.0, 1.0}) {
                    const P q{c.x + fwd.x * u * hl + side.x * v * hw, c.z + fwd.z * u * hl + side.z * v * hw};
                    for (const auto& [a, b] : lanes)
                        EXPECT_GT(segDist(q, a, b), kLaneClear) << "theme " << theme << " " << car["id"] << " near the lane "
                                                               << a.x << "," << a.z << " - " << b.x << "," << b.z;
                }
            for (const P& z : zones)
                EXPECT_GT(std::hypot(c.x - z.x, c.z - z.z), kStopClear) << "theme " << theme << " " << car["id"] << " at the stop "
                                                                        << z.x << "," << z.z;
        }
    }
    EXPECT_GT(parked, 0) << "no parked cars in the shipped levels";
}

}  // namespace
