#include "platform/errors.h"

#include <cstring>

EOSError EOSError::fromErrno(int err) {
    return EOSError(QString::fromLocal8Bit(std::strerror(err)));
}
