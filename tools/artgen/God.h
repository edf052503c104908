// The parametric description of one god's pictures, read from content/art/gods.txt.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace talvenor::tools {

struct GodLook {
    std::string name;
    std::map<std::string, std::string> v;
    int line = 0;
    std::string Get(const std::string& key, const std::string& fallback = "none") const {
        const auto it = v.find(key);
        return it == v.end() ? fallback : it->second;
    }
};

// Throws std::runtime_error naming the file, line and problem.
std::vector<GodLook> ReadGodLooks(const std::string& path);

// The three pictures of one god, as SVG text.
std::string FaceSvg(const GodLook& g);
std::string FullSvg(const GodLook& g);
std::string SpriteSvg(const GodLook& g);

}  // namespace talvenor::tools
