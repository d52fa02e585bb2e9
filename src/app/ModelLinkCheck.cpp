// Link check of the model library: this program links every object of zarvel_model
// (whole archive) with Qt Core and Gui alone, so a model file that needs Qt Widgets or
// a form fails the build. It is built with everything and does nothing when run.
int main() { return 0; }
