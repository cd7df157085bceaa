// Piece letters of the languages of -language.
#pragma once

// Sets the piece letters of the named language, or lists the languages and ends the run
// with status 0 when the table has no such name.
void selectLanguage(const char *name);
