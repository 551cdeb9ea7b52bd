/*
 * Reads share texts from XML into a map of key to cleaned text. ReadShareStrings picks the
 * elements by reader, and Add checks, cleans and stores each one. A false result can leave entries
 * in the map, since those added before the stop are not taken out.
 */
#include "engagement/social/share_strings_xml.h"

#include <pugixml.hpp>

#include "shell/debug.h"

namespace share_texts {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so nothing is replaced twice: "&amp;amp;" becomes
  // "&amp;", not "&".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// False when the element has no key: the read stops there.
bool Add(const pugi::xml_node& element, const ReadOptions& options, std::map<std::string, std::string>& out) {
  const pugi::xml_attribute name = element.attribute("name");
  if (!name) {
    Debug::LogError("Share texts " + options.source + ": an element <" + std::string(element.name()) +
                    "> has no name; the rest is not read.");
    return false;
  }
  const std::string key = name.value();
  std::string text = CleanStringValueByReplacements(element.text().get(), options.amp);
  // Keys already in the caller's map count as repeats too. The read goes on, but the each callback
  // is not called for them.
  if (out.count(key) != 0) {
    Debug::LogWarning("Share texts " + options.source + ": the key " + key + " is repeated; the first text stays.");
    return true;
  }
  if (options.each) options.each(key, text);
  out.emplace(key, std::move(text));
  return true;
}

}  // namespace

std::string CleanStringValueByReplacements(std::string_view text, bool amp) {
  std::string out(text);
  ReplaceAll(out, "\\\"", "\"");
  ReplaceAll(out, "\\'", "'");
  // pugixml has already decoded entities once, so this only meets text that was escaped twice in
  // the document.
  if (amp) ReplaceAll(out, "&amp;", "&");
  return out;
}

bool ReadShareStrings(std::string_view xml, const ReadOptions& options, std::map<std::string, std::string>& out) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    Debug::LogError("Share texts " + options.source + ": not XML (" + std::string(parsed.description()) + ").");
    return false;
  }
  if (options.reader == Reader::Light) {
    // The light reader takes the root's direct children whatever their tag, so any child element
    // without a name attribute ends the read. The standard one takes only <string> elements, but
    // at any depth.
    for (const pugi::xml_node& element : document.document_element().children()) {
      if (element.type() != pugi::node_element) continue;
      if (!Add(element, options, out)) return false;
    }
    return true;
  }
  // Document order, without recursion: a deep document cannot exhaust the stack.
  for (const pugi::xpath_node& found : document.select_nodes("//string")) {
    if (!Add(found.node(), options, out)) return false;
  }
  return true;
}

}  // namespace share_texts
