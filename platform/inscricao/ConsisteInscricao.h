/* State-registration (inscricao estadual) check.
 *
 * ConsisteInscricaoEstadual keeps the contract of the check the module has always called:
 * the registration and the state abbreviation in, 1 out when the registration is invalid for
 * that state and 0 when it is valid. Dots, hyphens and slashes in the registration are ignored;
 * the state may be upper or lower case. An unknown state, an empty registration, a null pointer
 * or any other character (except the "P" that opens an SP rural-producer registration) gives 1.
 * "ISENTO" is not special here: the caller decides about it before asking.
 */
#ifndef INSCRICAO_CONSISTEINSCRICAO_H
#define INSCRICAO_CONSISTEINSCRICAO_H

#ifdef __cplusplus
#include <string_view>
extern "C" {
#endif

int ConsisteInscricaoEstadual(const char* ie, const char* uf);

#ifdef __cplusplus
}

namespace inscricao {

// True when `ie` is a valid registration of the state `uf`; same rules as the C entry.
bool valida(std::string_view ie, std::string_view uf) noexcept;

}
#endif

#endif
