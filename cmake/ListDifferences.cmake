# What two lists do not share, for checks that compare what was made with what was expected.
#
#   list_differences("<expected>" "<actual>" <out: missing> <out: extra>)
#
# sets <out: missing> to the items of <expected> that <actual> lacks and <out: extra> to the
# items of <actual> that <expected> lacks, each in its list's order.
function(list_differences expected actual missing_out extra_out)
  set(missing ${expected})
  if(actual)
    list(REMOVE_ITEM missing ${actual})
  endif()
  set(extra ${actual})
  if(expected)
    list(REMOVE_ITEM extra ${expected})
  endif()
  set(${missing_out} "${missing}" PARENT_SCOPE)
  set(${extra_out} "${extra}" PARENT_SCOPE)
endfunction()
