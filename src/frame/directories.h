// Putting the reader back into a known drive and directory.
#pragma once

// Makes the drive current (letter, any case) and tells whether it exists:
// true when its number is below the system's count of drives.
bool select_drive(char letter);
// Makes groupDir current again; a missing drive is fatal ("!!! NEWS DRIVE NOT
// FOUND !!!", status -2), a missing directory only shown.
void enter_news_dir();
// The same for userDir ("!!! USER DRIVE NOT FOUND !!!", "!!! USER DIR NOT
// FOUND !!!").
void enter_user_dir();
