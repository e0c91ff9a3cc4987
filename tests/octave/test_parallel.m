% The assembly mode of "matrixintegration" on several threads from Octave: the same bits as
% with one thread for every thread count, failures included; the "threadcount" setting.

%!function b = bits(x)
%!  b = typecast(x(:), 'uint64');
%!endfunction

%!function expect_same(a, b)
%!  assert(isequal(bits(a.K), bits(b.K)));
%!  assert(isequal(bits(a.u), bits(b.u)));
%!  assert(isequal(bits(a.Ener), bits(b.Ener)));
%!  assert(isequal(bits(a.missing), bits(b.missing)));
%!  assert(isequal(a.point, b.point));
%!  for g = 1:numel(a.EC)
%!    assert(isequal(bits(a.EC{g}.NDN), bits(b.EC{g}.NDN)));
%!    assert(isequal(bits(a.EC{g}.jdet), bits(b.EC{g}.jdet)));
%!  end
%!  assert(a.message, b.message);
%!endfunction

%!test
%! % before any setting: every usable core, at most OMP_NUM_THREADS
%! setenv('OMP_NUM_THREADS', '2');
%! assert(velmat('threadcount'), min(2, nproc()));
%! unsetenv('OMP_NUM_THREADS');
%! assert(velmat('threadcount'), nproc());

%!test
%! % K, the loads and hyperelastic forces, the energies and the registry's entries (mode 2)
%! one = parallel_groups(1, 2);
%! assert(one.message, '');
%! assert(any(one.K(:)) && any(one.u(:, 2)) && any(one.Ener(:)));
%! assert(columns(one.missing) > 100);
%! assert(isequal(bits(one.EC{2}.CondenseMat), bits(parallel_groups(8, 2).EC{2}.CondenseMat)));
%! for threads = [2 3 8]
%!   expect_same(one, parallel_groups(threads, 2));
%! end

%!test
%! % a pair only element 700 holds (the x DOFs of its corners 1 and 7) left out of the
%! % pattern, registry in mode 0: the call stops at that element, leaving what one thread does
%! m = integration_mesh(12, 12, 8);
%! e = 700;
%! fixed = m.Node(:, 7) == 0;
%! free = cumsum(repmat(! fixed', 3, 1)(:)) - 1;
%! hole = free(double(m.dofs([1 19], e)) + 1)';
%! one = parallel_groups(1, 0, hole);
%! assert(! isempty(strfind(one.message, 'Non-existent matrix item!')));
%! assert(one.point{1}(5, e), int32(1));
%! assert(one.point{1}(5, e + 1), int32(0));
%! assert(any(one.K(:)));
%! expect_same(one, parallel_groups(8, 0, hole));

%!test
%! assert(velmat('threadcount', 3), 3);
%! assert(velmat('threadcount'), 3);
%! cores = velmat('threadcount', 0);
%! assert(cores >= 1);
%! assert(velmat('threadcount', 2.7), 2);
%! velmat('threadcount', cores);

%!error <threadcount: the thread count must lie in 0 .. 1024>
%! velmat('threadcount', -1);
