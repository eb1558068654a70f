#include "platform/text_codec.h"

int main()
{
    return FromWire(QByteArray("ok")).size() == 2 ? 0 : 1;
}
