// Store application links. The package name is outside input to the link: it is percent-encoded
// whole, so no character of it can end the `id` value or add a query key.
#pragma once

#include <string>
#include <string_view>

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX.
std::string Percentencode(std::string_view text);

// The listing page: `listing` with the query value `id` = the encoded package name.
std::string Listinglink(std::string_view listing, std::string_view packageName);

// A store search: `search` with the query value `q` = the encoded query, limited to apps.
std::string Searchlink(std::string_view search, std::string_view query);
