#pragma once
// Every masked field of the program shows '*' for each character, under every skin and without one.
// The application's style answers the echo character; a skin's sheet that names none falls back to
// it, and so does a field's own sheet (focus colours). Call once the application object exists.
void UseStarPasswordEcho();
