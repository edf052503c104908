/*
 * Vets web and mail addresses and builds mail draft links. The checks compare bytes with fixed
 * ASCII ranges, so the locale plays no part. MailtoLink escapes the subject and body through
 * PercentEncode but inserts the address as given, so the address has to pass IsPlainMailAddress
 * beforehand.
 */
#include "engine/services/ServicePages.h"

#include <fmt/format.h>

namespace talvenor::engine {

namespace {

bool IsAlnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Only `s` is folded, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsOpenableWebAddress(std::string_view url) {
    if (url.size() > 2048) return false;
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // A host must follow the scheme.
    if (rest >= url.size() || !IsAlnum(static_cast<unsigned char>(url[rest]))) return false;
    // Unsigned matters here: as a negative char, a UTF-8 byte from 0x80 up would count as <= 0x20
    // and be refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
            c == '`')
            return false;
    return true;
}

bool IsPlainMailAddress(std::string_view a) {
    const size_t at = a.find('@');
    // Refusing an '@' at the end keeps `host` non-empty, which front() and back() below rely on.
    if (at == std::string_view::npos || at == 0 || at + 1 >= a.size() || a.size() > 254)
        return false;
    if (a.find('@', at + 1) != std::string_view::npos) return false;
    for (unsigned char c : a.substr(0, at))
        if (!IsAlnum(c) && c != '.' && c != '_' && c != '+' && c != '-') return false;
    const std::string_view host = a.substr(at + 1);
    if (host.front() == '.' || host.back() == '.' || host.find('.') == std::string_view::npos ||
        host.find("..") != std::string_view::npos)
        return false;
    for (unsigned char c : host)
        if (!IsAlnum(c) && c != '.' && c != '-') return false;
    return true;
}

std::string PercentEncode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 3);
    // Unsigned bytes keep each escape at two hex digits: "é" is C3 A9 and becomes "%C3%A9".
    for (unsigned char c : utf8) {
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string MailtoLink(std::string_view address, std::string_view subject, std::string_view body) {
    return fmt::format("mailto:{}?subject={}&body={}", address, PercentEncode(subject),
                       PercentEncode(body));
}

}  // namespace talvenor::engine
