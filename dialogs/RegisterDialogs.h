#pragma once
// The dialogs of this library as the rest of the program reaches them.
// Openers above the library (views, frames, the main frame, other dialogs)
// build a dialog on their stack; the model and engine ask for one by id
// through the modal-dialog seam, and RegisterDialogs answers those ids with
// the real dialogs built on the arguments handed over.

class CModalDialogRegistry;

// Registers every dialog template, and a handler for every id the model
// and engine open: 137 (work information), 296 (delete works), 320 (labour
// range). The desktop program calls it once at start-up.
void RegisterDialogs(CModalDialogRegistry& registry);

// Every dialog template alone.
void RegisterDialogTemplates();
