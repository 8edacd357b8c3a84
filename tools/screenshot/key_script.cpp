/*
 * Compiles a key script into an ordered list of steps, each holding either key bytes or the name
 * of a file for a screen picture. parse_key_script walks the text once: plain characters and named
 * keys gather in the current key step, and a snap ends that step.
 */
#include "tools/screenshot/key_script.h"

#include <map>

#include "platform/keyboard.h"

namespace shot {

namespace {

// Built by count because a "\0" literal would convert to an empty string. Up becomes the two bytes
// 0x00 0x48.
std::string extended(char scan) { return std::string(1, '\0') + scan; }

const std::map<std::string, std::string>& named_keys() {
    static const std::map<std::string, std::string> keys = {
        {"enter", "\r"},          {"esc", "\x1b"},          {"tab", "\t"},
        {"backspace", "\b"},      {"space", " "},           {"up", extended(0x48)},
        {"down", extended(0x50)}, {"left", extended(0x4B)}, {"right", extended(0x4D)},
        {"pgup", extended(0x49)}, {"pgdn", extended(0x51)}, {"home", extended(0x47)},
        {"end", extended(0x4F)},
    };
    return keys;
}

}  // namespace

std::vector<ScriptStep> parse_key_script(const std::string& script) {
    std::vector<ScriptStep> steps;
    auto add_keys = [&](const std::string& bytes) {
        // A new step starts at the beginning or after a snap, so "ab{snap x.png}{enter}" gives
        // three steps: keys "ab", snap "x.png", keys "\r".
        if (steps.empty() || !steps.back().snap.empty()) steps.push_back({});
        steps.back().keys += bytes;
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            add_keys(std::string(1, script[i]));
            continue;
        }
        // Tested before looking for a closing brace, which an escaped brace need not have.
        if (i + 1 < script.size() && script[i + 1] == '{') {
            add_keys("{");
            ++i;
            continue;
        }
        const std::size_t close = script.find('}', i);
        const std::string where = "key script, column " + std::to_string(i + 1) + ": ";
        if (close == std::string::npos) throw ScriptError(where + "no closing brace");
        const std::string name = script.substr(i + 1, close - i - 1);
        if (name.rfind("snap ", 0) == 0) {
            const std::string file = name.substr(5);
            if (file.empty()) throw ScriptError(where + "snap needs a file name");
            steps.push_back({"", file});
        } else if (const auto key = named_keys().find(name); key != named_keys().end()) {
            // The length and range tests keep the index into the letter table within 0..25.
            add_keys(key->second);
        } else if (name.size() == 5 && name.rfind("alt-", 0) == 0 && name[4] >= 'a' && name[4] <= 'z') {
            add_keys(extended(static_cast<char>(dos::scan::letters[name[4] - 'a'])));
        } else {
            throw ScriptError(where + "unknown key {" + name + "}");
        }
        // Resumes after the closing brace once the loop adds one.
        i = close;
    }
    return steps;
}

}  // namespace shot
