/*
 * Compiles both envelope templates for the plain and the wiping container, matching the extern
 * declarations that keep other sources from instantiating them.
 */
#include "foundation/envelope/envelope.h"

namespace IO::EncryptHash {

template class CSerializerT<std::vector<unsigned char>>;
template class CSerializerT<Secure::STL::ByteVector>;
template class CDeserializerT<std::vector<unsigned char>>;
template class CDeserializerT<Secure::STL::ByteVector>;

CSecureDeserializer* CreateSecureDeserializer(Object::CObject<CSecureDeserializer>& holder) {
  return holder.Create();
}

}  // namespace IO::EncryptHash
