// libFuzzer target: the model loader. Each input is a .glb file; it is loaded as the game loads
// content/models/, and a loaded model must hold only what it claims: every index within its
// vertices, every node's parent before it. Build and run it with scripts/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/model/Model.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

std::filesystem::path inputFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kb::log::setSink(kb::log::Sink::None);
    inputFile = fuzzInputFile("model", "input.glb");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeFuzzInput(inputFile, data, size)) return 0;
    kb::Model m;
    std::string error;
    if (!kb::loadModelFile(inputFile.string(), m, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        if (m.nodes[i].parent >= static_cast<int>(i)) std::abort();
        for (int p : m.nodes[i].primitives)
            if (p < 0 || static_cast<size_t>(p) >= m.primitives.size()) std::abort();
    }
    for (const kb::ModelPrimitive& p : m.primitives)
        for (uint32_t k : p.indices)
            if (k >= p.vertices.size()) std::abort();
    if (!m.nodes.empty()) (void)m.nodeMatrix(static_cast<int>(m.nodes.size()) - 1, -1);
    return 0;
}
