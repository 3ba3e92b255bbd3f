#pragma once

namespace ombrivale {

class Form1;
class Form9;

// The event script window of a main window. It is loaded from the moment it
// is opened until it is unloaded: opened again, closed by the user, or closed
// with the main window (each new window is registered with it). While not
// loaded it does not exist for the rest of the editor.

// The loaded window, or nullptr.
Form9* LoadedEventScriptWindow(Form1& form1);

// Drops the loaded window without asking; whatever was not saved in it is
// lost. Nothing happens when no window is loaded.
void UnloadEventScriptWindow(Form1& form1);

// What the "Object Info" window's "Event Editor" and the window's own
// "Event Offset" field do: unloads the window if it is loaded, loads a new
// one (its Form_Load lists the script at the position in the main window's
// script position field) and shows it, not modal, where the old one stood;
// a first one opens below the "Object Info" window. Either way the window
// lies within the screen. A loaded window with edits not yet saved asks
// first; when the user keeps them, it stays as it is and is returned, in
// front of the other windows and active.
Form9& OpenEventScriptWindow(Form1& form1);

}  // namespace ombrivale
