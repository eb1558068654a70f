// Links every object of the protocol library and the platform layers without Qt Widgets: a widget
// call in either of them leaves an undefined symbol here and stops the build.
int main()
{
    return 0;
}
