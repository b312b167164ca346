/*
 * Decides whether a link may be opened and makes links fit for a log line. linkRefusal tests the
 * scheme, then that something follows it, then every byte against an allowlist; the first test
 * that fails supplies the reason, and an empty string means acceptance. printableLink does not
 * depend on that verdict, so a refused link can be logged too.
 */
#include "platform/device/links.h"

#include <cctype>
#include <cstring>

namespace oto {

namespace {

bool hasSchemeNoCase(const std::string& url, const char* scheme) {
    size_t n = std::strlen(scheme);
    if (url.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return false;
    return true;
}

bool allowedChar(unsigned char c) {
    if (std::isalnum(c) && c < 0x80)
        return true;
    // strchr also finds the zero that ends its string, so without the c != 0 test a NUL byte would
    // count as allowed.
    return c != 0 && std::strchr("-._~:/?#[]@&+,=%", c) != nullptr;
}

}  // namespace

std::string linkRefusal(const std::string& url) {
    size_t schemeLength = 0;
    for (const char* s : {"http://", "https://", "market://"})
        if (hasSchemeNoCase(url, s))
            schemeLength = std::strlen(s);
    if (schemeLength == 0)
        return "only http, https and market links are opened";
    if (url.size() == schemeLength)
        return "the link has nothing after its scheme";
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f)
            return "the link holds whitespace or control characters";
        if (c >= 0x80)
            return "the link holds characters outside ASCII (they must be percent-encoded)";
        if (!allowedChar(c))
            return std::string("the link holds the character '") + char(c) + "'";
    }
    return "";
}

std::string printableLink(const std::string& url) {
    std::string out;
    for (unsigned char c : url) {
        // Checked before appending: a link of exactly 200 bytes passes whole, a longer one becomes
        // 200 bytes plus "...".
        if (out.size() >= 200) {
            out += "...";
            break;
        }
        out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    }
    return out;
}

}  // namespace oto
