#pragma once
#include <string>
#include <string_view>

namespace talvenor::engine {

// A web page in both languages; an empty address means the page does not exist in that language.
struct PageAddress {
    std::string ja, en;
    const std::string& In(bool japanese) const { return japanese ? ja : en; }
};

// The game's pages on the web and its support address, from the user's settings file. Nothing of
// it is compiled in: a page that is not set has no button. The review page is already the one of
// the store for the platform the game runs on.
struct ServicePages {
    PageAddress review, officialSite, privacyPolicy, social;
    std::string supportMail;
};

// An address the game may hand to the system's opener: http or https, a host, and no blank,
// control character or quote that a shell or a launcher could split on. Anything else (file:,
// javascript:, a custom scheme that starts a program) is refused.
bool IsOpenableWebAddress(std::string_view url);
// A plain mail address: letters, digits and . _ + - before one @, a dotted host after it. The
// characters that would change a mailto: link (? & % # / blanks) are refused, not escaped.
bool IsPlainMailAddress(std::string_view address);
// Every byte of UTF-8 text percent-escaped except the unreserved ones (letters, digits, - . _ ~).
std::string PercentEncode(std::string_view utf8);
// The mail draft link: "mailto:" + address + "?subject=" + subject + "&body=" + body, both
// fields percent-escaped.
std::string MailtoLink(std::string_view address, std::string_view subject, std::string_view body);

}  // namespace talvenor::engine
