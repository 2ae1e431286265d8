a /* x
 y */ b"unterminated
'c' @Override
#\ €ÿ