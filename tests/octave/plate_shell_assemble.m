function [K, F] = plate_shell_assemble(name, nodes, conn, per_node, varargin)
  % Assembles the stiffness and load of a mesh of "dktp" or "mitc4" elements (node rows of
  % `nodes`, element rows of `conn`, `per_node` DOFs per node in the element's output order).
  % Options: 'props', 'params' (as plate_shell_call), 'loads' (one row of load values per node:
  % the pressure of dktp, the five densities of mitc4), 'directors' (one row per node).
  opt = struct('props', [1 1 200 0.3 0.1], 'params', 0, 'loads', [], 'directors', []);
  opt = name_value_options(opt, varargin);
  ndof = per_node * rows(nodes);
  ne = rows(conn); m = columns(conn) * per_node;
  I = zeros(m * m, ne); J = I; V = I;
  F = zeros(ndof, 1);
  shell = strcmp(name, 'mitc4');
  if shell
    table = velmat('mitcinit');
  end
  for e = 1:ne
    c = conn(e, :);
    Xe = nodes(c, :);
    dof = reshape(per_node * (c - 1) + (1:per_node)', [], 1);
    call = {'props', opt.props, 'params', opt.params};
    if shell
      call = [call {'input8', table, 'input9', reshape(opt.directors(c, :).', [], 1)}];
    end
    Ke = solid_unpack(plate_shell_call(name, 1, Xe, call{:}), m);
    [a, b] = ndgrid(dof, dof);
    I(:, e) = a(:); J(:, e) = b(:); V(:, e) = Ke(:);
    if ~isempty(opt.loads)
      load = reshape(opt.loads(c, :).', [], 1);
      F(dof) += plate_shell_call(name, 100, Xe, call{:}, 'input6', 0, 'input7', load);
    end
  end
  K = sparse(I(:), J(:), V(:), ndof, ndof);
end
