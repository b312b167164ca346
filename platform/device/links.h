#pragma once
// Which links the game may hand to the desktop.
#include <string>

namespace oto {

// Why a link may not be opened; empty when it may. Allowed: http://, https:// and market:// links
// (scheme in any case) with something after the scheme, made only of letters, digits and the URL
// characters - . _ ~ : / ? # [ ] @ & + , = %. That refuses whitespace, control characters, bytes
// outside ASCII (such links must be percent-encoded) and every character a shell or the desktop
// opener's scripts could give a meaning to: ` $ ; | < > ( ) ' " \ ! * ^ { }. '&' stays allowed because
// store and video links carry several query parameters; it reaches the opener inside one argument.
std::string linkRefusal(const std::string& url);

// The link as it may appear in a log line: control bytes shown as '?', cut at 200 characters.
std::string printableLink(const std::string& url);

}  // namespace oto
