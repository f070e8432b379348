#pragma once
// Makes the panes that frames create by name (the row-annotation header and
// table, the labour curve, the work table and its head) known by their
// run-time class names. The program calls it once at start-up, before any
// frame.
void RegisterSidePaneClasses();
