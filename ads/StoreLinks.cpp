/*
 * Builds store links by adding one encoded value to a base address that is itself taken over
 * unchanged.
 */
#include "ads/StoreLinks.h"

// For example, "a b&c" becomes "a%20b%26c".
std::string Percentencode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15: 0xC3 becomes "%C3".
    for (unsigned char ch : text) {
        bool unreserved = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                          ch == '-' || ch == '.' || ch == '_' || ch == '~';
        if (unreserved) {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 0xF];
        }
    }
    return out;
}

std::string Listinglink(std::string_view listing, std::string_view packageName) {
    std::string link(listing);
    // A base that already has a query is continued with '&' instead of starting a second one.
    link += listing.find('?') == std::string_view::npos ? '?' : '&';
    link += "id=";
    link += Percentencode(packageName);
    return link;
}

std::string Searchlink(std::string_view search, std::string_view query) {
    std::string link(search);
    link += search.find('?') == std::string_view::npos ? '?' : '&';
    link += "q=";
    link += Percentencode(query);
    link += "&c=apps";
    return link;
}
