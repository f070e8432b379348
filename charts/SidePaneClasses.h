#pragma once
// Makes the panes that other libraries' frames create by name (the
// row-annotation header and table, the labour curve) known by their run-time
// class names. The program calls it once at start-up, before any frame.
void RegisterSidePaneClasses();
