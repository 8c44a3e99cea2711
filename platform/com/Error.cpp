#include "platform/com/Error.h"

#include <new>

namespace com {

void Throw(HRESULT result)
{
    IErrorInfo* information = nullptr;
    GetErrorInfo(0, &information);
    throw _com_error(result, information);
}

HRESULT CurrentExceptionResult() noexcept
{
    try {
        throw;
    } catch (const _com_error& error) {
        return error.Error();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace com
