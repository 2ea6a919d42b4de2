// The identity of a member function, so code can name a registered operation by its member
// pointer (&UIcontrol::ShowLevelComplete) and a renamed function stops the build, while the
// operation keeps its registered name for delayed calls, bindings and scripts.
#pragma once

#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace kb {

class OpKey {
public:
    OpKey() = default;

    template <class M>
        requires std::is_member_function_pointer_v<M>
    static OpKey of(M member) {
        static_assert(sizeof(M) <= kSize, "a member pointer larger than OpKey holds");
        OpKey k;
        k.type_ = &typeid(M);
        k.same_ = [](const unsigned char* a, const unsigned char* b) {
            M x, y;
            std::memcpy(&x, a, sizeof(M));
            std::memcpy(&y, b, sizeof(M));
            return x == y;
        };
        std::memcpy(k.bytes_, &member, sizeof(M));
        return k;
    }

    bool empty() const { return type_ == nullptr; }
    bool operator==(const OpKey& o) const {
        return type_ && o.type_ && *type_ == *o.type_ && same_(bytes_, o.bytes_);
    }

private:
    static constexpr size_t kSize = 2 * sizeof(void*);
    const std::type_info* type_ = nullptr;
    bool (*same_)(const unsigned char*, const unsigned char*) = nullptr;
    alignas(void*) unsigned char bytes_[kSize] = {};
};

}  // namespace kb
