/*
 * Loads the string table of the selected language from an XML file and answers lookups by key. The
 * first manager created stays across scene loads; `load_tables` reads the saved language number,
 * sets the text direction and fills both dictionaries through `parse_language_file`. `GetText` and
 * `text_with` share `find_text`, and shape Arabic as their last step, so the tables hold unshaped
 * text. After the saved number changes, `language_has_been_changed` has to run to load the
 * matching table and translate the labels again.
 */
#include "localisation/language_changer_manager.h"

#include "localisation/langauge_changer_ui_text.h"
#include "menus/saved_keys.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/local_file.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/services/arabic_shaper.h"
#include "platform/ui/text_direction.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace th {

TH_OPERATIONS(Language_Changer_Manager,
              {"language_has_been_changed", &Language_Changer_Manager::language_has_been_changed})

Handle<Language_Changer_Manager> Language_Changer_Manager::instance;
bool Language_Changer_Manager::objCreated = false;

namespace {

/// All text below `node`, in document order (pugixml's own text() gives only the first chunk).
/// Walked without recursion, so deeply nested elements cannot exhaust the stack.
std::string text_content(pugi::xml_node node) {
    std::string out;
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling and stops at `node`, so text after
        // the element is not taken in. An element holding "a", a child holding "b" and then "c"
        // gives "abc".
        while (n && n != node && !n.next_sibling())
            n = n.parent();
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return out;
}

std::optional<int> decimal(std::string_view s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // The whole string has to be the number: "12" gives 12 and "-1" gives -1, while "", "12a" and
    // " 12" give nothing.
    if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

} // namespace

Language_Changer_Manager* Language_Changer_Manager::Instance() {
    return instance.get();
}

void Language_Changer_Manager::reset() {
    instance.reset();
    objCreated = false;
    TextDirection::set_right_to_left(false);
}

void Language_Changer_Manager::on_created() {
    // A later scene may bring its own manager. That one removes its object and returns before it
    // touches the tables or the text direction.
    if (Language_Changer_Manager* first = instance.get(); first && first != this) {
        object().engine().destroy(object());
        return;
    }
    instance = this;
    objCreated = true;
    object().engine().keep_across_loads(object());
    load_tables();
}

std::string Language_Changer_Manager::parse_language_file(
    std::string_view text, std::string_view name, std::map<int, std::string>& ids,
    std::unordered_map<std::string, std::string>& strings) {
    // Cleared before the checks, so a rejected file leaves no strings of an earlier one behind.
    ids.clear();
    strings.clear();
    if (text.size() > max_file_bytes)
        return fmt::format(
            "language file {} is {} bytes, more than the {} a language file may hold; not loaded",
            name, text.size(), max_file_bytes);
    if (const size_t bad = first_invalid_utf8(text); bad != std::string_view::npos)
        return fmt::format("language file {} is not UTF-8 (byte {}); not loaded", name, bad);
    pugi::xml_document doc;
    // pugixml drops document type nodes by default; without `parse_doctype` the check below would
    // find none to reject.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed)
        return fmt::format("language file {} is not XML: {} at byte {}; not loaded", name,
                           parsed.description(), parsed.offset);
    // A document type may declare entities that expand without bound; a string table needs none.
    for (pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_doctype)
            return fmt::format("language file {} declares a document type; not loaded", name);
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Language")
        return fmt::format("language file {} has no root element \"Language\"; not loaded", name);
    const pugi::xml_attribute id = root.attribute("ID");
    const pugi::xml_attribute lang = root.attribute("LANG");
    const std::optional<int> number = id ? decimal(id.value()) : std::nullopt;
    if (!number)
        return fmt::format("language file {} has no decimal \"ID\" on its root; not loaded", name);
    if (!lang) return fmt::format("language file {} has no \"LANG\" on its root; not loaded", name);
    // The single entry here, stored before the strings are read. If a later element is rejected,
    // the strings gathered up to it can still be looked up.
    ids.emplace(*number, lang.value());
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = child.attribute("key");
        if (!key)
            return fmt::format("language file {}: element <{}> at byte {} has no \"key\"; the "
                               "strings from there on "
                               "are not loaded",
                               name, child.name(), child.offset_debug());
        // `emplace` keeps the first text of a repeated key.
        auto [at, added] = strings.emplace(key.value(), text_content(child));
        if (!added)
            return fmt::format("language file {}: key \"{}\" is repeated at byte {}; the strings "
                               "from there on are not "
                               "loaded",
                               name, key.value(), child.offset_debug());
    }
    return {};
}

void Language_Changer_Manager::load_tables() {
    Current_Language_Number = keys::language_selected.read();
    TextDirection::set_right_to_left(Current_Language_Number == arabic_language_number);
    // Emptied before the early returns: with a number out of range or an unreadable file, lookups
    // find nothing instead of the previous language's words.
    lang_dictionary.clear();
    key_text_dictionary.clear();
    if (Current_Language_Number < 0 ||
        static_cast<size_t>(Current_Language_Number) >= languageFiles.size())
        return;
    // The language number is the index of its file, and `find_text` wants the same number as the
    // file's "ID": number 2 picks the third file, which has to carry the ID 2.
    const std::filesystem::path& file = languageFiles[static_cast<size_t>(Current_Language_Number)];
    const std::string name = file.filename().string();
    const LocalFileText read = read_local_file(file, max_file_bytes);
    if (!read) {
        log_warning("language file {} cannot be read: {}; not loaded", name, read.error);
        return;
    }
    // Every level loads the same file again: its tables are parsed once and kept for as long as
    // the file reads the same.
    struct Parsed {
        std::filesystem::path file;
        std::string text;
        std::map<int, std::string> ids;
        std::unordered_map<std::string, std::string> strings;
        std::string problem;
        bool made = false;
    };
    // The file is still read on each load and compared by path and content, so an edited file is
    // parsed again. The problem is kept with the tables, so its warning is logged again even when
    // parsing is skipped.
    static Parsed last;
    if (!last.made || last.file != file || last.text != read.text) {
        last.problem = parse_language_file(read.text, name, last.ids, last.strings);
        last.file = file;
        last.text = read.text;
        last.made = true;
    }
    // Copied, not moved: the next load clears the members but still needs `last` whole.
    lang_dictionary = last.ids;
    key_text_dictionary = last.strings;
    if (!last.problem.empty()) log_warning("{}", last.problem);
}

// Gives null when the loaded table is for another language or lacks the key. The pointer leads
// into the dictionary and is good until the tables are loaded again.
const std::string* Language_Changer_Manager::find_text(const std::string& key) {
    Current_Language_Number = keys::language_selected.read();
    if (!lang_dictionary.count(Current_Language_Number)) return nullptr;
    const auto it = key_text_dictionary.find(key);
    return it == key_text_dictionary.end() ? nullptr : &it->second;
}

std::string Language_Changer_Manager::GetText(const std::string& key) {
    if (const std::string* text = find_text(key))
        return Current_Language_Number == arabic_language_number
                   ? ArabicShaper::shape(*text, false, true)
                   : *text;
    // A missing text stands out in a development build; in other builds the player sees the key
    // itself.
    return Application::is_development_build() ? std::string(undefined_text) : key;
}

std::string Language_Changer_Manager::text_with(
    const std::string& key, const std::vector<std::pair<std::string_view, std::string>>& fills) {
    // The key doubles as the sentence when there is no manager or no translation, so its marks are
    // filled in as well.
    std::string text = key;
    bool arabic = false;
    if (Language_Changer_Manager* words = Instance())
        if (const std::string* found = words->find_text(key)) {
            text = *found;
            arabic = words->Current_Language_Number == arabic_language_number;
        }
    // Filled in before shaping, so the values are shaped with the sentence. The search goes on
    // behind the inserted value, so a value containing its own mark is not expanded again. A mark
    // must not be empty: it would be found at every position and the loop would not end.
    for (const auto& [mark, value] : fills)
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return arabic ? ArabicShaper::shape(text, false, true) : text;
}

void Language_Changer_Manager::language_has_been_changed() {
    // The tables have to be new before the labels ask for their translations.
    load_tables();
    for (Langauge_Changer_UI_Text* label :
         object().engine().find_objects_of_type<Langauge_Changer_UI_Text>())
        label->translate();
}

} // namespace th
