#include "ads/links.h"

namespace th {

std::string links::rate_us_link;
std::string links::more_games_link;
std::string links::more_games_link1;
std::string links::privacy_link;

} // namespace th
