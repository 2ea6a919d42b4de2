// Pixel statistics of screenshot regions, for the window tests:
//   png_regions FILE CHECK...
//   CHECK: name:x,y,w,h:not=R,G,B[,TOL][@FRACTION]   at least FRACTION of the pixels differ from R,G,B
//          name:x,y,w,h:is=R,G,B[,TOL][@FRACTION]    at least FRACTION of the pixels are R,G,B
//          name:x,y,w,h:varied=STDDEV                the region is not one colour
//          name:x,y,w,h:colors=N                     at least N colours (5 bits a channel, each on
//                                                    3 or more pixels): shading and textures, not flat fills
//          name:x,y,w,h:edges=FRACTION               at least FRACTION of the pixels lie on an edge
//                                                    (a brightness step of more than 24 to the right or below)
// Regions are in pixels of a 1280×720 frame (scaled to the file's size). Prints each check and
// its measure; exits 1 when any fails, 2 on bad arguments.
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Region {
    int x0, y0, x1, y1;
};

bool parseRegion(const std::string& s, int w, int h, Region& r) {
    int x, y, rw, rh;
    if (std::sscanf(s.c_str(), "%d,%d,%d,%d", &x, &y, &rw, &rh) != 4) return false;
    double sx = w / 1280.0, sy = h / 720.0;
    r = {static_cast<int>(x * sx), static_cast<int>(y * sy), static_cast<int>((x + rw) * sx), static_cast<int>((y + rh) * sy)};
    return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h && r.x1 > r.x0 && r.y1 > r.y0;
}

int luma(const unsigned char* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

// Colours in the region at 5 bits a channel, counting only those on 3 or more pixels (so the
// blending along one edge does not pass for variety).
long colourCount(const unsigned char* px, int w, const Region& r) {
    std::vector<unsigned> bins(32 * 32 * 32, 0);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            ++bins[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
        }
    long n = 0;
    for (unsigned b : bins) n += b >= 3;
    return n;
}

double edgeShare(const unsigned char* px, int w, const Region& r) {
    long count = 0, edges = 0;
    for (int y = r.y0; y + 1 < r.y1; ++y)
        for (int x = r.x0; x + 1 < r.x1; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            const int l = luma(p);
            ++count;
            if (std::abs(l - luma(p + 3)) > 24 || std::abs(l - luma(p + static_cast<size_t>(w) * 3)) > 24) ++edges;
        }
    return count ? double(edges) / double(count) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: png_regions FILE CHECK...\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "png_regions: cannot read %s\n", argv[1]);
        return 2;
    }
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        std::string c = argv[i];
        size_t a = c.find(':'), b = c.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) return 2;
        std::string name = c.substr(0, a), region = c.substr(a + 1, b - a - 1), test = c.substr(b + 1);
        Region r;
        if (!parseRegion(region, w, h, r)) {
            std::fprintf(stderr, "png_regions: bad region %s\n", region.c_str());
            return 2;
        }
        long count = 0, match = 0;
        double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
        float R = 0, G = 0, B = 0, tol = 24, frac = 0.5f, dev = 0;
        bool isTest = test.rfind("is=", 0) == 0, notTest = test.rfind("not=", 0) == 0;
        if (isTest || notTest) {
            std::string args = test.substr(isTest ? 3 : 4);
            size_t at = args.find('@');
            if (at != std::string::npos) frac = std::strtof(args.c_str() + at + 1, nullptr);
            int got = std::sscanf(args.c_str(), "%f,%f,%f,%f", &R, &G, &B, &tol);
            if (got < 3) return 2;
        } else if (test.rfind("varied=", 0) == 0) {
            dev = std::strtof(test.c_str() + 7, nullptr);
        } else if (test.rfind("colors=", 0) == 0 || test.rfind("edges=", 0) == 0) {
            const bool colours = test[0] == 'c';
            const double want = std::strtod(test.c_str() + (colours ? 7 : 6), nullptr);
            const double measure = colours ? static_cast<double>(colourCount(px, w, r)) : edgeShare(px, w, r);
            const bool ok = measure >= want;
            std::printf("%s %s: %s measure %.3f\n", ok ? "ok  " : "FAIL", name.c_str(), test.c_str(), measure);
            if (!ok) ++failed;
            continue;
        } else {
            return 2;
        }
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
                ++count;
                for (int k = 0; k < 3; ++k) {
                    sum[k] += p[k];
                    sq[k] += double(p[k]) * p[k];
                }
                bool near = std::fabs(p[0] - R) <= tol && std::fabs(p[1] - G) <= tol && std::fabs(p[2] - B) <= tol;
                if (near) ++match;
            }
        double mean[3], sd = 0;
        for (int k = 0; k < 3; ++k) {
            mean[k] = sum[k] / static_cast<double>(count);
            sd += std::sqrt(std::fmax(0, sq[k] / static_cast<double>(count) - mean[k] * mean[k]));
        }
        sd /= 3;
        bool ok;
        double measure;
        if (isTest) {
            measure = double(match) / static_cast<double>(count);
            ok = measure >= frac;
        } else if (notTest) {
            measure = 1 - double(match) / static_cast<double>(count);
            ok = measure >= frac;
        } else {
            measure = sd;
            ok = sd >= dev;
        }
        std::printf("%s %s: %s measure %.3f (mean %.0f,%.0f,%.0f)\n", ok ? "ok  " : "FAIL", name.c_str(), test.c_str(),
                    measure, mean[0], mean[1], mean[2]);
        if (!ok) ++failed;
    }
    stbi_image_free(px);
    return failed ? 1 : 0;
}
