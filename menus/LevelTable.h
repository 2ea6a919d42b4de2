// The level table: which levels exist and the theme each one plays in. Level n plays in the
// scene of theme levelTheme(n), named by levelScene(theme); the level list, the command line's
// direct entrance and the window all go through these, so a level means the same scene
// everywhere. The table is the level table itself, levels.json in the content folder (rows in
// level order), so a level plays from the command line whatever state the menu scene is in.
#pragma once

#include <string>
#include <vector>

// Theme numbers, entry n - 1 for level n; empty when the table cannot be read.
std::vector<int> levelThemes();
// The theme of a level, or 0 when the table has no such level.
int levelTheme(int level);
// The scene a theme plays in: "LEVEL" + theme + "_R".
std::string levelScene(int theme);
