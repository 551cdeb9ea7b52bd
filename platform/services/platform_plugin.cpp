/*
 * Builds the mailto: address of a feedback mail from an XML template in the assets and passes it
 * to the address opener. MailAddress tries the requested template and then the English one; each
 * is read under a size limit, parsed, unescaped and then filled with the app name and version.
 * Percent-escaping comes last, so whatever the template or the filled-in values contain stays
 * inside its own query field. An empty string is the one failure signal, and OpenMailbox then logs
 * and opens nothing.
 */
#include "platform/services/platform_plugin.h"

#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "platform/core/log.h"

namespace services {
namespace {

constexpr size_t kMaxTemplateBytes = 64 * 1024;

void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
  // The search goes on behind the inserted value, so a value that contains its own token is not
  // expanded again and the loop ends. The token must not be empty, because an empty one matches at
  // every position.
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
    text.replace(at, token.size(), value);
  }
}

// Resource-style texts write a line break as backslash + n.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is consumed as a pair, so an escaped backslash followed by n yields a backslash
    // and an n, not a line break. A backslash at the end or before any other character is kept as
    // it stands.
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n') { out += '\n'; ++i; continue; }
      if (next == '"' || next == '\'' || next == '\\') { out += next; ++i; continue; }
    }
    out += text[i];
  }
  return out;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte more than the limit is asked for: a file of exactly 65536 bytes passes, while a
  // longer one fills all 65537 and is refused without reading the rest.
  std::string text(kMaxTemplateBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxTemplateBytes) return std::nullopt;
  return text;
}

// The support address is ours, but it goes into an address unescaped: only the plain
// characters of a mail address pass.
bool IsPlainMailAddress(std::string_view address) {
  if (address.empty() || address.size() > 254 || address.find('@') == std::string_view::npos) return false;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '@' || c == '.' ||
                    c == '-' || c == '_' || c == '+';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<MailTemplate> ParseMailTemplate(std::string_view xml, std::string_view app_name, std::string_view version) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
  MailTemplate mail;
  // These record that an entry was present, not that it has text, so an empty subject is accepted.
  // With a repeated name the last entry wins.
  bool subject = false, body = false;
  // A missing "resources" root gives a null node with no children, so other XML ends at the check
  // below instead of failing here.
  for (pugi::xml_node s : doc.child("resources").children("string")) {
    const std::string_view name = s.attribute("name").value();
    if (name == "mail_subject") {
      mail.subject = Unescape(s.text().get());
      subject = true;
    } else if (name == "mail_body") {
      mail.body = Unescape(s.text().get());
      body = true;
    }
  }
  if (!subject || !body) return std::nullopt;
  // Filling in after Unescape keeps backslashes in the app name or version literal.
  for (std::string* text : {&mail.subject, &mail.body}) {
    ReplaceAll(*text, "{app}", app_name);
    ReplaceAll(*text, "{version}", version);
  }
  return mail;
}

std::string EscapeQueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    // Where char is signed, a byte above 127 would be negative and index kHex out of range. As
    // unsigned, 0xC3 gives 12 and 3, hence "%C3".
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                            u == '_' || u == '.' || u == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

std::string DesktopPlatformPlugin::MailAddress(std::string_view mail_file, std::string_view version,
                                               std::string_view address, std::string_view app_name) const {
  // relative_path strips a leading root, since joining an absolute path would discard assets_. The
  // name must include the folder: "mail_lang/x.xml" is accepted, while a bare "x.xml" is skipped
  // in favour of the English file.
  const std::filesystem::path wanted = assets_ / std::filesystem::path(mail_file).relative_path();
  const std::filesystem::path fallback = assets_ / "mail_lang" / "en_strings_mail.xml";
  std::optional<MailTemplate> mail;
  for (const std::filesystem::path& file : {wanted, fallback}) {
    // Only a file name of the template folder is taken, never a path that leaves it.
    if (file.lexically_normal().parent_path() != (assets_ / "mail_lang").lexically_normal()) continue;
    // A file that is missing or too large is passed over silently; only one that was read but did
    // not parse is logged.
    if (const std::optional<std::string> xml = ReadSmallFile(file)) {
      mail = ParseMailTemplate(*xml, app_name, version);
      if (mail) break;
      core::log::Warning("services", "Mail template unreadable: " + file.string());
    }
  }
  // Empty also stands for a support address that is not plain, even when a template was found.
  if (!mail || !IsPlainMailAddress(address)) return {};
  return "mailto:" + std::string(address) + "?subject=" + EscapeQueryValue(mail->subject) +
         "&body=" + EscapeQueryValue(mail->body);
}

void DesktopPlatformPlugin::OpenMailbox(std::string_view mail_file, std::string_view version, std::string_view address,
                                        std::string_view app_name) {
  const std::string mailto = MailAddress(mail_file, version, address, app_name);
  if (mailto.empty()) {
    core::log::Warning("services", "No mail template for " + std::string(mail_file));
    return;
  }
  opener_.Open(mailto);
}

}  // namespace services
